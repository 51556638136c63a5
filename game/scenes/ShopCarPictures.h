#pragma once
// The shop's car pictures, rendered from the car models themselves: a small software rasteriser
// draws the model's meshes flat-shaded from three-quarters front into a picture (and a dark
// silhouette of the same view for a locked car). Rendered once per car and kept in the sprite
// library, so later visits of the shop reuse them.

#include "engine/base/Image.h"

namespace rr {

class SceneArt;
class SceneObject;

struct CarPicturePair {
    const Image* owned = nullptr;   ///< the car in its colours
    const Image* locked = nullptr;  ///< the same view as a dark silhouette
};

/// Pixel size of a car picture.
inline constexpr int kCarPictureWidth = 256, kCarPictureHeight = 160;

/// The pictures of car `index`, rendered from `model` (its meshes and their placement under it)
/// the first time and then taken from the sprite library.
CarPicturePair carPictures(SceneArt& art, const SceneObject& model, int index);

/// Renders the model's meshes into a picture of the given size; silhouette draws one dark shade.
Image renderCarPicture(const SceneObject& model, int width, int height, bool silhouette);

} // namespace rr

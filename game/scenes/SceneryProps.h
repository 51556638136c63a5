#pragma once
// Decorations of the game scene that no rule depends on: rolling hills out at sea, buoys bobbing on
// the water, a windmill on the island, clouds that face the camera and a drifting fairy light.

#include <memory>

namespace rr {

class Engine;
class SceneArt;
class SceneObject;
struct VideoClip;

/// Builds the props; the buoys ride on the sea object `ocean` (may be null: then on the root).
void buildSceneryProps(Engine& engine, SceneArt& art, SceneObject* ocean);

/// The promotional clip: a little car jumping over a block in front of a tower, drawn in code.
std::shared_ptr<const VideoClip> makePromoClip();

} // namespace rr

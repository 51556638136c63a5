#pragma once
// The twelve car models under the car-model parent, one per car index: a body (child 0), four
// wheels (children 1 to 4) that spin about their own x axis, the trail (child 5) and, from car 4
// on, two boost flames (children 6 and 7). The nose points along +x; the origin is the centre of
// the car's physics ball, so the wheels touch the road 0.5 below it. These are simple stand-ins
// until the real models arrive.

namespace rr {

class Engine;
class SceneArt;
class SceneObject;

inline constexpr int kCarCount = 12;

/// Builds the parent "CarParent" with its twelve models (all active; the car-model controller
/// shows the equipped one).
SceneObject* buildCarModels(Engine& engine, SceneArt& art);

} // namespace rr

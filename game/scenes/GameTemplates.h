#pragma once
// The object templates of the game scene: "TowerPiece", "Finish", "Obstacle", "TowerText", "Gem",
// "slowbox" and "boostbox". Their child indices are what the game code relies on:
//   TowerPiece: children 0..3 the ramps (tag "Stairs"), each with child 0 the road (renderer and
//               mesh collider), child 1 the kerbs, child 2 the road surface; children 4..7 the
//               corner platforms (renderer, box collider), each with child 0 the kerbs and child 1
//               the surface. The colliding slabs draw in a see-through material, so the colour the
//               game gives them, (0, 0, 0, 0), shows nothing; the surfaces share one material that
//               the colour theme tints.
//   Finish:     child 0 the gate, whose child 0 is the portal with four particle effects.
//   Obstacle:   main renderer on the root (see-through like the slabs), taller variants on children
//               0..2 (renderers off), a box collider, a kinematic rigid body, tag "Obstacles";
//               child 3 the main model's block with its trim, in the shared theme-tinted material.
//   TowerText:  a 3D text on the root, child 0 the marker sprite.

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace rr {

class Engine;
class SceneArt;

inline constexpr std::string_view kTowerTextTemplate = "TowerText";

/// Heights of the obstacle's main model and its three taller variants (world units).
inline constexpr float kObstacleHeights[4] = {0.8f, 1.4f, 2.0f, 2.6f};
inline constexpr float kObstacleLength = 0.8f;  ///< along the road
inline constexpr float kObstacleDepth = 0.6f;   ///< across the road: hides flush inside the wall
/// The obstacle's coloured block, shown together with the main renderer (which draws its trim).
inline constexpr int kObstacleBlockChild = 3;

/// Registers every template of the game scene.
void registerGameTemplates(Engine& engine, const std::shared_ptr<SceneArt>& art);

/// Keeps an obstacle's box collider the size of the model that shows (the main model, or the
/// variant whose renderer is on) and its block shown exactly while the main renderer is on.
/// Changes the collider only when the shown model changes.
class ObstacleShape : public Behaviour {
public:
    void onStart() override { apply(); }
    void onPhysicsStep() override { apply(); }
    void onLateUpdate() override { apply(); }
    /// Index of the model that shows: 0 main, 1..3 the variants of children 0..2.
    int shownModel() const;

private:
    void apply();
    int applied_ = -1;
};

} // namespace rr

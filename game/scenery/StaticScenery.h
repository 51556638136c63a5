#pragma once
// The game scene's unmoving scenery drawn through one static batch: the tower pieces, the finish
// gate and pad, the tower body and its trim, the island's shore, the windmill and the background
// towers. Builders hand their objects over here; what moves (blades, buoys, hills, the car,
// obstacles, gems) stays out.

namespace rr {

class Engine;
class SceneObject;

/// Makes the scene's "Static Scenery" object with its batch, at the world's origin.
void buildStaticScenery(Engine& engine);
/// Hands an object (with withChildren, its descendants too) to the scene's static scenery; no
/// effect in a scene without one.
void addStaticScenery(Engine& engine, SceneObject* object, bool withChildren = true);

} // namespace rr

#pragma once
// The game-over panel's continue button and the object that runs its revive offer.

namespace rr {

class ReviveOffer;
class SceneObject;
struct UiKit;

/// Builds the continue button on the game-over panel and the object that runs the offer; the game
/// scene hands the offer its controller.
ReviveOffer* buildReviveOffer(UiKit& kit, SceneObject* failPanel);

} // namespace rr

#pragma once
// The game-over screen's continue button: once the screen of a run that was not itself a revive
// is complete, it offers the die-chance video for GameOver::kReviveOfferSeconds with a countdown.
// The video's reward revives the run (GameOver::grantRevive), which sets the stage up again on the
// floor where the car failed.

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace rr {

class GameController;

namespace ui {
class Image;
class Text;
} // namespace ui

class ReviveOffer : public Behaviour {
public:
    ObjectHandle button{};                ///< the continue button
    ComponentHandle<ui::Text> countdown{};  ///< "CONTINUE  5" on the button
    ComponentHandle<ui::Image> ring{};      ///< empties as the offer runs out
    ComponentHandle<GameController> game{};  ///< the run it offers the revive for; the game scene sets it

    void onUpdate() override;
    /// The button: plays the die-chance video, or says why none can play (no network, none loaded).
    void click();

    bool offering() const;
    float timeLeft() const { return left_; }

private:
    void setOffered(bool on);

    bool runWasRevive_ = false;
    bool offered_ = false;
    float left_ = 0;
    int shownSeconds_ = -1;
};

} // namespace rr

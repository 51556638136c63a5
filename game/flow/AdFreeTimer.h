#pragma once
// The main-screen chance button and the ad-free period its video earns: the minutes it offers,
// the period saved under "NOADS_START", "NOADS_END" and "NOADS_REWARD", and the countdown widget
// that shows the time left once a second until the period ends.

#include "engine/base/DateTime.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace rr {

class Behaviour;
class Engine;
namespace ui {
class Image;
class Text;
} // namespace ui

/// The widgets the timer shows.
struct AdFreeTimerParts {
    ObjectHandle chanceButton{};                ///< the main-screen chance button
    ComponentHandle<ui::Text> chanceText{};     ///< its label, "Remove \nAds N Min"
    ObjectHandle countdown{};                   ///< the countdown widget, shown while a period runs
    ComponentHandle<ui::Image> ring{};          ///< its ring: colour by the minutes left, fill by the seconds
    ComponentHandle<ui::Text> timeLeft{};       ///< its text: "N s", "Nmin" or "MAX"
};

class AdFreeTimer {
public:
    /// `routines` runs the countdown (the controller).
    AdFreeTimer(Engine& engine, Behaviour& routines) : engine_(engine), routines_(routines) {}

    void setParts(const AdFreeTimerParts& parts) { parts_ = parts; }
    /// Draws the minutes the chance button offers (1, 3 or 5) and shows it with its text.
    void drawChance();
    void showChanceButton(bool shown);
    /// The chance video was watched: logs "main_RewardedAds" and starts an ad-free period of the
    /// offered minutes now, or lengthens the one that runs by them; saved at once.
    void chanceRewarded();
    /// Scene start: the saved period counts down on; one whose times cannot be read ends (logged),
    /// and without one the countdown widget is hidden.
    void restore();

    /// True while the save holds a running period.
    bool periodRunning() const;
    /// Minutes the chance button offers.
    int offeredMinutes() const { return offeredMinutes_; }
    bool countingDown() const;

private:
    Routine countdown();
    void startCountdown();
    /// Clears the saved period and hides the countdown widget.
    void end();

    Engine& engine_;
    Behaviour& routines_;
    AdFreeTimerParts parts_;
    int offeredMinutes_ = 0;
    DateTime start_{}, end_{};
};

} // namespace rr

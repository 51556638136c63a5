#pragma once
// The built-in player's trip to the shop: after a cleared stage, when the balance pays for a car it
// does not own, it goes in, opens the car's list, picks the cheapest such car, buys it, picks it
// again to drive it, and goes back to play. Each step waits for the shop to settle (the preview
// swap over) before the next press; a step that gets nowhere for a few seconds ends the visit.

#include <functional>
#include <string>

namespace rr {

class Engine;
class GameController;

class AutoplayShop {
public:
    using Say = std::function<void(const std::string&)>;

    /// In the game scene's Ready state: leaves for the shop when a car can be bought. True when it left.
    bool leaveForShop(Engine& engine, GameController& game);
    /// Once per frame while a visit is under way (the shop or the loading scene is up).
    void step(Engine& engine, const Say& say);
    bool visiting() const { return step_ != Step::None; }

private:
    enum class Step { None, Arrive, OpenList, Pick, Buy, Equip, Leave, Return };
    void next(Engine& engine, Step step);

    Step step_ = Step::None;
    int car_ = -1;
    double since_ = 0;      ///< when the step began
    double lastPress_ = 0;  ///< when the last press of this visit was
};

} // namespace rr

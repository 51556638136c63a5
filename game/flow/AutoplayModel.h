#pragma once
// The built-in player's picture of one side of the tower: the car as a point that rolls along the
// ramp or flies, the released obstacles as rectangles that may still be falling onto the road, and
// the boxes. Everything is measured in side coordinates: `along` is the distance from the corner
// where the side starts (0 to 21, the car's remaining distance is 21 - along) and heights are world
// heights. simulate() plays a tap plan forward one physics step at a time, the way the car would.

#include <array>
#include <cstdint>
#include <vector>

#include "game/vehicle/CarStates.h"

namespace rr::autoplay {

enum class Buff : std::uint8_t { None = 0, Boost = 1, Slow = 2 };

/// How the car moves under one buff, as a player learns it by playing.
struct Feel {
    float rollSpeed = 11.5f;   ///< along-side speed the car rolls at on the ramp, units/s
    float rollAccel = 16.0f;   ///< how fast it gets back to that speed up the ramp, units/s^2
    float gravity = -49.62f;   ///< vertical acceleration in the air, units/s^2
    float jumpAlong = 6.0f;    ///< along-side speed a jump leaves it with, units/s
    float jumpUp = 18.0f;      ///< upward speed a jump leaves it with, units/s
    float landSingle = 3.3f;   ///< along-side speed left after landing from one jump, units/s
    float landDouble = 0.3f;   ///< the same after a second jump: the hard landing nearly stops it
};

struct Feels {
    std::array<Feel, 3> byBuff{};  ///< indexed by Buff
    float radius = 0.5f;           ///< the car's size, units
    float lift = 0.515f;           ///< height of its centre above the ramp surface while rolling, units
    float boostSeconds = 3.0f;     ///< how long a boost lasts after its box
    float slowSeconds = 1.0f;      ///< how long a slow lasts after its box
    const Feel& operator[](Buff b) const { return byBuff[static_cast<std::size_t>(b)]; }
};

/// A released obstacle on the car's side.
struct Block {
    float from = 0, to = 0;       ///< along-side extent, units
    float bottom = 0, top = 0;    ///< world heights now
    float fallSpeed = 0;          ///< vertical speed now, units/s (negative when falling)
    float slideSpeed = 0;         ///< along-side speed now, units/s (it may slip down the ramp)
    float restBottom = 0;         ///< world height its bottom comes to rest at
    float gravity = -9.81f;       ///< its own vertical acceleration, units/s^2
};

/// A boost or slow box on the car's side.
struct Pickup {
    float along = 0, height = 0;  ///< its centre
    float half = 0.45f;           ///< half its edge, units
    Buff kind = Buff::Boost;
};

/// A gem still to collect on the car's side (bonus floors).
struct GemSpot {
    float along = 0, height = 0;  ///< its centre
    float reach = 1.0f;           ///< the car collects it when its centre comes this close, units
};

/// What the player sees at the start of a frame.
struct Snapshot {
    float along = 0, height = 0;         ///< the car's centre
    float alongSpeed = 0, upSpeed = 0;   ///< units/s
    JumpState jump = JumpState::Ground;
    bool waiting = false;                ///< standing at the corner it just turned, not yet rolling
    Buff buff = Buff::None;
    float buffLeft = 0;                  ///< seconds until the buff ends
    float floorBase = 0;                 ///< world height where this side's ramp starts
    float dt = 0.02f;                    ///< physics step, seconds
    std::vector<Block> blocks;
    std::vector<Pickup> pickups;
    std::vector<GemSpot> gems;           ///< in order along the side
};

inline constexpr float kSideEnd = 21.0f;        ///< along value of the side's end corner
inline constexpr int kMaxPlanTaps = 16;
inline constexpr int kMaxSimSteps = 400;
inline constexpr int kMaxGems = 64;             ///< gems of a side the model follows

/// Taps as physics steps counted from the snapshot: the tap of step k makes its jump in the k-th
/// physics step from now (1 is the next one). Sorted, at most kMaxPlanTaps.
struct Plan {
    std::array<std::int16_t, kMaxPlanTaps> steps{};
    int count = 0;
    bool add(int step) {
        if (count == kMaxPlanTaps) return false;
        steps[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(step);
        return true;
    }
    int last() const { return count ? steps[static_cast<std::size_t>(count - 1)] : 0; }
};

struct Outcome {
    bool crashed = false;
    int crashStep = 0;          ///< the step the car touches an obstacle
    int endStep = 0;            ///< last step simulated (the crash, the corner or the horizon)
    bool reachedCorner = false;
    float margin = 1e9f;        ///< least clearance between the car and any obstacle before the crash or end, units
    /// Jump state after each simulated step (index 0 = now), for choosing where the next tap can go.
    std::array<JumpState, kMaxSimSteps + 1> state{};
    /// The car's along-side position after each simulated step (index 0 = now).
    std::array<float, kMaxSimSteps + 1> along{};
    int gems = 0;               ///< gems collected on the way
    std::uint64_t gemMask = 0;  ///< which of the snapshot's gems (bit i = gems[i])
};

/// The ramp surface height at `along` on a side whose ramp starts at floorBase (flat corners).
float surfaceHeight(float floorBase, float along);

/// Clearance between a circle and a rectangle in the along-height plane (negative: overlapping).
float clearance(float along, float height, float radius, float from, float to, float bottom, float top);

/// What a plan must keep to count as getting through; the defaults ask only for no touch.
struct Demands {
    float room = 0;          ///< least clearance from every obstacle, units
    bool avoidBoxes = false; ///< the boxes count as obstacles (otherwise touching one starts its buff)
    /// Run-up a landing must leave in front of the next obstacle, units: this much, plus landingRise
    /// for every unit the obstacle's top stands above the road.
    float landingGap = 0;
    float landingRise = 0;
    /// On a floor of gems: the plan must collect this many, passing each at least gemMargin inside
    /// its reach; fewer counts as a crash at the last step simulated.
    int gems = 0;
    float gemMargin = 0;
};

/// Plays the plan for up to maxSteps physics steps (capped at kMaxSimSteps), stopping at the side's
/// end corner or at a crash: a step that breaks the demands.
Outcome simulate(const Snapshot& s, const Feels& feels, const Plan& plan, int maxSteps, const Demands& demands = {});

} // namespace rr::autoplay

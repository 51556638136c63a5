/*
 * Predicts how a tap plan plays out on one side of the tower. simulate() copies the car's state
 * out of the snapshot and, in each physics step, applies a due tap, moves the car, runs the buff
 * clock, tests boxes, obstacles and gems, and records the result. Obstacles are not stepped along
 * with the car: their fall and slide are worked out from the snapshot for the time reached.
 * Nothing is kept between calls, so equal arguments give equal outcomes.
 */
#include "game/flow/AutoplayModel.h"

#include <algorithm>
#include <cmath>

namespace rr::autoplay {

namespace {

constexpr float kRampStart = 0.5f, kRampEnd = 20.5f;
constexpr float kRampLength = 20.0f, kRampRise = 5.0f;
constexpr float kCornerTest = kSideEnd - 0.005f;
// Size of the per-run record of used boxes; boxes past this count are ignored.
constexpr int kMaxPickups = 8;
// A slipping obstacle soon comes to rest on the ramp: friction takes its speed at about this rate,
// units/s^2, and it is not followed further than kMaxSlide.
constexpr float kSlideBrake = 3.0f;
constexpr float kMaxSlide = 1.5f;

// Where a block's bottom is t seconds from now: falling until it comes to rest.
float bottomAt(const Block& b, float t) {
    // A block already at rest must skip the formula, which would otherwise lift one lying below
    // its rest height.
    if (b.bottom <= b.restBottom) return b.bottom;
    return std::max(b.restBottom, b.bottom + b.fallSpeed * t + 0.5f * b.gravity * t * t);
}

// How far a block slipping at speed v has slid after t seconds.
float slidAfter(float v, float t) {
    float speed = std::abs(v);
    float until = speed / kSlideBrake;
    // Time stops counting once friction has used up the speed, or the parabola would carry the
    // block back. At speed 2 it stops after 0.67 s, having slid 0.67 units.
    float tt = std::min(t, until);
    float dist = std::min(speed * tt - 0.5f * kSlideBrake * tt * tt, kMaxSlide);
    return v < 0 ? -dist : dist;
}

float approach(float v, float target, float step) {
    if (v < target) return std::min(target, v + step);
    return std::max(target, v - step);
}

} // namespace

float surfaceHeight(float floorBase, float along) {
    float t = std::clamp((along - kRampStart) / kRampLength, 0.0f, 1.0f);
    return floorBase + kRampRise * t;
}

float clearance(float along, float height, float radius, float from, float to, float bottom, float top) {
    float dx = std::max({from - along, 0.0f, along - to});
    float dy = std::max({bottom - height, 0.0f, height - top});
    // Outside, this is the distance to the nearest edge or corner less the radius. A centre 0.2
    // inside the nearest edge with radius 0.5 gives -0.7.
    if (dx > 0 || dy > 0) return std::sqrt(dx * dx + dy * dy) - radius;
    float inside = std::min({along - from, to - along, height - bottom, top - height});
    return -inside - radius;
}

Outcome simulate(const Snapshot& s, const Feels& feels, const Plan& plan, int maxSteps, const Demands& demands) {
    Outcome out;
    // The cap keeps step numbers inside the outcome's state and along arrays, which hold one entry
    // more for step 0.
    maxSteps = std::clamp(maxSteps, 0, kMaxSimSteps);
    const float dt = s.dt;
    const float r = feels.radius;
    auto liftAt = [&](float along) { return along > kRampStart && along < kRampEnd ? feels.lift : r; };

    float d = s.along, y = s.height, vd = s.alongSpeed, vy = s.upSpeed;
    JumpState js = s.jump;
    bool waiting = s.waiting;
    Buff buff = s.buff;
    float buffLeft = s.buffLeft;
    const float ground0 = surfaceHeight(s.floorBase, d) + liftAt(d);
    // A car in the Ground state but more than 0.08 above its rolling height is treated as falling;
    // a smaller gap is snapped away.
    bool airborne = js != JumpState::Ground || y > ground0 + 0.08f;
    if (!airborne) y = ground0;
    std::array<bool, kMaxPickups> taken{};
    int tap = 0;
    out.state[0] = js;
    out.along[0] = d;
    // gemMask has 64 bits, so a gem past that could not be marked.
    const std::size_t gemCount = std::min<std::size_t>(s.gems.size(), kMaxGems);
    auto collectGems = [&] {
        for (std::size_t i = 0; i < gemCount; ++i) {
            const GemSpot& g = s.gems[i];
            const std::uint64_t bit = std::uint64_t{1} << i;
            // A margin as large as the gem's reach leaves nothing to collect.
            const float reach = g.reach - demands.gemMargin;
            if ((out.gemMask & bit) || std::abs(g.along - d) > reach) continue;
            const float dx = g.along - d, dy = g.height - y;
            if (dx * dx + dy * dy < reach * reach) {
                out.gemMask |= bit;
                ++out.gems;
            }
        }
    };
    // The plan falls short when it collects fewer gems than demanded.
    auto finish = [&](int k) {
        if (out.gems < demands.gems && !out.crashed) {
            out.crashed = true;
            out.crashStep = k;
        }
        return out;
    };

    for (int k = 1; k <= maxSteps; ++k) {
        // Chosen once per step: a buff that ends or starts below changes these values from the
        // next step on.
        const Feel& feel = feels[buff];
        bool landed = false;
        // A tap due at this step becomes a jump before the world moves, as the car does it.
        bool jumped = false;
        // Relies on sorted taps. Taps before step 1, during the corner wait or repeated on one
        // step are used up without a jump: steps 5, 5 jump once.
        while (tap < plan.count && plan.steps[static_cast<std::size_t>(tap)] <= k) {
            bool now = plan.steps[static_cast<std::size_t>(tap)] == k;
            ++tap;
            if (!now || waiting || jumped) continue;
            if (js == JumpState::SecondJumping) continue;  // no third jump
            js = js == JumpState::Ground ? JumpState::FirstJumping : JumpState::SecondJumping;
            vd = feel.jumpAlong;
            vy = feel.jumpUp;
            airborne = true;
            jumped = true;
        }

        if (airborne) {
            // Speed changes before position: a jump at 18 with gravity -49.62 and dt 0.02 first
            // drops to about 17.01, then rises 0.34.
            vy += feel.gravity * dt;
            if (!waiting) d += vd * dt;
            y += vy * dt;
            float ground = surfaceHeight(s.floorBase, d) + liftAt(d);
            if (vy <= 0 && y <= ground) {
                y = ground;
                vy = 0;
                airborne = false;
                // Reads the jump state before it is reset, since a second jump lands harder. The
                // minimum means landing can't speed the car up.
                if (!waiting) vd = std::min(vd, js == JumpState::SecondJumping ? feel.landDouble : feel.landSingle);
                js = JumpState::Ground;
                landed = true;
            }
        } else if (waiting) {
            // Landed at the corner: the spin starts with the next step.
            waiting = false;
            vd = 0;
        } else {
            vd = approach(vd, feel.rollSpeed, feel.rollAccel * dt);
            d += vd * dt;
            y = surfaceHeight(s.floorBase, d) + liftAt(d);
        }

        if (buff != Buff::None) {
            buffLeft -= dt;
            if (buffLeft <= 0) buff = Buff::None;
        }
        float closest = 1e9f;
        bool boxTouched = false;
        for (std::size_t i = 0; i < s.pickups.size() && i < taken.size(); ++i) {
            const Pickup& p = s.pickups[i];
            if (taken[i]) continue;
            float c = clearance(d, y, r, p.along - p.half, p.along + p.half, p.height - p.half, p.height + p.half);
            if (demands.avoidBoxes) {
                // Kept clear of, but passing close by is no harm.
                if (c < 0) boxTouched = true;
                continue;
            }
            if (c >= 0) continue;
            taken[i] = true;
            // A new box replaces the running buff and restarts its time rather than adding to it.
            buff = p.kind;
            if (p.kind == Buff::Boost) {
                vd *= 2;
                vy *= 2;
                buffLeft = feels.boostSeconds;
            } else {
                buffLeft = feels.slowSeconds;
            }
        }

        const float t = static_cast<float>(k) * dt;
        bool landedTooClose = false;
        for (const Block& b : s.blocks) {
            float bottom = bottomAt(b, t);
            float top = bottom + (b.top - b.bottom);
            float slide = slidAfter(b.slideSpeed, t);
            closest = std::min(closest, clearance(d, y, r, b.from + slide, b.to + slide, bottom, top));
            if (landed && b.from + slide > d) {
                // Only obstacles starting ahead of the car's centre count. With gap 1 and rise
                // 0.5, a top 2 units above the road needs 2 units free in front of the car's
                // leading edge.
                float need = demands.landingGap + demands.landingRise * std::max(0.0f, top - surfaceHeight(s.floorBase, b.from));
                if (b.from + slide - d - r < need) landedTooClose = true;
            }
        }
        collectGems();
        out.state[static_cast<std::size_t>(k)] = js;
        out.along[static_cast<std::size_t>(k)] = d;
        out.endStep = k;
        // Tested before the margin update and the corner, so the margin leaves out the failing
        // step and a crash wins over arriving.
        if (closest < demands.room || landedTooClose || boxTouched) {
            out.crashed = true;
            out.crashStep = k;
            return out;
        }
        out.margin = std::min(out.margin, closest);
        if (d > kCornerTest) {
            out.reachedCorner = true;
            return finish(k);
        }
    }
    // The horizon ran out before the corner; the gem demand still applies, so too short a horizon
    // can fail a plan.
    return finish(out.endStep);
}

} // namespace rr::autoplay

// The shipped gem patterns against the real car: its jump paths are measured on the game scene
// (a jump sets the car's velocity, so every jump follows the same path from where it is taken),
// and every pattern is played on those paths: each gem that driving misses must be collected by a
// single or double jump taken from a place the car can reach, with room for the tap.

#include <algorithm>
#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "game/flow/AutoplayView.h"
#include "game/level/BonusPatternFile.h"
#include "game/vehicle/CarTuning.h"
#include "tests/game/CarFixture.h"

namespace rr::test {
namespace {

/// A jump path: the car centre after each physics step, relative to where it left the road
/// (along the side, height), up to the landing.
using Path = std::vector<Vec2>;

struct BonusReach : CarFixture {
    float lift = 0;  ///< the rolling car's centre above the road

    float along() const { return autoplay::alongSide(car->GetSection(), body->position()); }
    float roadHeight() const {
        const float base = 20.0f * static_cast<float>((game->GetCurrentFloor() - 1) / 4) +
                           5.0f * static_cast<float>(static_cast<int>(car->GetSection()));
        return base + 0.25f * std::clamp(along() - 0.5f, 0.0f, 20.0f);
    }

    /// One jump from the middle of a side at full speed; secondTap > 0 taps again that many steps later.
    Path measureJump(int secondTap) {
        Path path;
        if (!runUntil([&] { return along() > 5 && along() < 9 && car->isReadyToRoll(); }, 400)) return path;
        tap();
        Vec2 from{along(), body->position().y};
        lift = body->position().y - roadHeight();
        for (int i = 0; i < 5 && car->m_jumpState == JumpState::Ground; ++i) {
            from = {along(), body->position().y};
            physicsStep();
        }
        for (int step = 1; step < 120; ++step) {
            path.push_back({along() - from.x, body->position().y - from.y});
            if (car->m_jumpState == JumpState::Ground) break;
            if (step == secondTap) tap();
            physicsStep();
        }
        return path;
    }
};

/// The measured path carried on below its takeoff height, as it would fly on over a lower road:
/// the same step along and the same pull, from the steps before the landing.
Path continued(Path p, std::size_t steps) {
    if (p.size() < 8) return p;
    p.resize(p.size() - 2);  // the landing's own steps
    const std::size_t n = p.size();
    const Vec2 step = p[n - 1] - p[n - 2];
    const float pull = (p[n - 1].y - p[n - 2].y) - (p[n - 2].y - p[n - 3].y);
    Vec2 v = step;
    while (p.size() < steps) {
        v.y += pull;
        p.push_back(p.back() + Vec2{step.x, v.y});
    }
    return p;
}

/// The path of a double jump whose second jump starts `delay` steps after the first, from the single path.
Path doublePath(const Path& single, int delay) {
    Path p;
    for (int i = 0; i < 200; ++i) {
        Vec2 at;
        if (i < delay) {
            at = single[static_cast<std::size_t>(i)];
        } else {
            if (i - delay >= static_cast<int>(single.size())) break;
            at = single[static_cast<std::size_t>(delay - 1)] + single[static_cast<std::size_t>(i - delay)];
        }
        p.push_back(at);
        if (i > 2 && at.y < 0.25f * at.x) break;  // back on the ramp
    }
    return p;
}

struct Reach {
    bool all = true;     ///< every gem collected
    float room = 1e9f;   ///< the narrowest stretch of road a needed jump may be taken from, units
    int jumps = 0;
    float missed = -1;   ///< x of the first gem no jump collects
};

/// Plays one pattern on the paths. x is the pattern's x (the car's along - 0.5); heights are above
/// the side's base. The gems driving misses form arcs (each gem within 0.9 along of the next; the
/// patterns leave more between arcs); each arc, in order, must be collected by one jump taken after
/// the last landing, which loses no gem of the road under it and lands before the side's end. The
/// simplest such jump with room enough is taken (a single one, else the earliest second tap; else
/// the one with the widest stretch of takeoff places), from the middle of its stretch.
Reach playPattern(std::vector<Vec2> gems, const std::vector<Path>& paths, float lift, float reach) {
    constexpr float kSlope = 0.25f, kGemLift = 0.4f, kFirstTakeoff = 5.0f, kLastLanding = 20.0f, kGrid = 0.02f,
                    kEnoughRoom = 0.5f, kArcGap = 0.9f;
    std::sort(gems.begin(), gems.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    std::vector<bool> got(gems.size(), false);
    auto gemHeight = [&](Vec2 g) { return g.y + kGemLift + kSlope * g.x; };
    auto rolledOver = [&](Vec2 g) { return std::abs(gemHeight(g) - (kSlope * g.x + lift)) < reach; };
    auto touches = [&](float xt, const Path& p, Vec2 g) {
        for (Vec2 at : p) {
            const float dx = xt + at.x - g.x, dy = kSlope * xt + lift + at.y - gemHeight(g);
            if (dx * dx + dy * dy < reach * reach) return true;
        }
        return false;
    };
    // A jump from xt on p collects the arc gems[first..last] and every road gem it flies over.
    auto collects = [&](float xt, const Path& p, std::size_t first, std::size_t last) {
        const float landing = xt + p.back().x;
        if (landing > kLastLanding) return false;
        for (std::size_t j = 0; j < gems.size(); ++j) {
            const bool inArc = j >= first && j <= last && !got[j] && !rolledOver(gems[j]);
            const bool flownOver = !got[j] && rolledOver(gems[j]) && gems[j].x > xt && gems[j].x < landing;
            if ((inArc || flownOver) && !touches(xt, p, gems[j])) return false;
        }
        return true;
    };
    Reach r;
    float x = 0;
    std::size_t j = 0;
    while (j < gems.size()) {
        if (got[j] || rolledOver(gems[j])) {
            ++j;
            continue;
        }
        std::size_t last = j;
        for (std::size_t i = j + 1; i < gems.size() && gems[i].x - gems[last].x < kArcGap; ++i)
            if (!got[i] && !rolledOver(gems[i])) last = i;
        float bestFrom = 0, bestTo = -1;
        const Path* bestPath = nullptr;
        for (const Path& p : paths) {
            float runFrom = -1;
            for (float xt = std::max(x, kFirstTakeoff); xt <= gems[j].x + kGrid; xt += kGrid) {
                if (!collects(xt, p, j, last)) {
                    runFrom = -1;
                    continue;
                }
                if (runFrom < 0) runFrom = xt;
                if (xt - runFrom > bestTo - bestFrom) {
                    bestFrom = runFrom;
                    bestTo = xt;
                    bestPath = &p;
                }
            }
            // The simplest jump with room enough: a single one, else the earliest second tap.
            if (bestPath && bestTo - bestFrom + kGrid >= kEnoughRoom) break;
        }
        if (!bestPath) {
            r.missed = gems[j].x;
            r.all = false;
            return r;
        }
        r.room = std::min(r.room, bestTo - bestFrom + kGrid);
        ++r.jumps;
        const float takeoff = 0.5f * (bestFrom + bestTo);
        for (std::size_t i = 0; i < gems.size(); ++i)
            if (touches(takeoff, *bestPath, gems[i]) || (rolledOver(gems[i]) && gems[i].x < takeoff)) got[i] = true;
        x = takeoff + bestPath->back().x;
    }
    return r;
}

TEST_F(BonusReach, EveryShippedGemIsWithinReachOfTheRealCarsJumps) {
    ASSERT_TRUE(start());
    clearObstacles();
    for (ObjectHandle h : game->boxes().boosts()) live(h)->setActive(false);
    for (ObjectHandle h : game->boxes().slows()) live(h)->setActive(false);
    play();
    const Path single = measureJump(0);
    const int delay = 12;
    const Path twice = measureJump(delay);
    ASSERT_GT(single.size(), 30u);
    ASSERT_GT(twice.size(), single.size());
    // A jump rises about 3.9 and lands about 4.9 further on, wherever it is taken.
    const auto top = std::max_element(single.begin(), single.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    EXPECT_NEAR(top->y, 3.9f, 0.1f);
    EXPECT_NEAR(single.back().x, 4.9f, 0.15f);
    EXPECT_NEAR(lift, car::kRadius / std::cos(std::atan(0.25f)), 0.01f);
    // The second jump follows the first one's path again from where it is taken.
    std::size_t second = 0;
    while (second < single.size() && std::abs(twice[second].y - single[second].y) < 0.01f) ++second;
    ASSERT_GT(second, 3u);
    ASSERT_LT(second, 30u);
    for (std::size_t i = 0; second + i + 3 < twice.size() && i + 3 < single.size(); ++i) {
        EXPECT_NEAR(twice[second + i].x - twice[second - 1].x, single[i].x, 0.02f) << i;
        EXPECT_NEAR(twice[second + i].y - twice[second - 1].y, single[i].y, 0.02f) << i;
    }

    // Every double jump from the single one carried on, checked against the measured one above.
    const Path flying = continued(single, 200);
    std::vector<Path> paths{single};
    for (int d = 3; d <= 40; ++d) paths.push_back(doublePath(flying, d));
    const Path composed = doublePath(flying, static_cast<int>(second));
    for (std::size_t i = 0; i + 3 < twice.size() && i < composed.size(); ++i) {
        EXPECT_NEAR(composed[i].x, twice[i].x, 0.03f) << i;
        EXPECT_NEAR(composed[i].y, twice[i].y, 0.03f) << i;
    }
    const auto* trigger = live(game->tower().gems()[1])->getComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    // Passing each gem a little inside the touch distance, for the error of the moment of a tap.
    const float reach = trigger->radius() + rr::car::kRadius - 0.15f;

    BonusPatternLoad load = loadBonusPatternFile(bonusPatternFile());
    ASSERT_TRUE(load.ok()) << load.error;
    float roomOfGroup[14];
    for (int g = 1; g <= 13; ++g) {
        roomOfGroup[g] = 1e9f;
        const auto& patterns = load.groups[static_cast<std::size_t>(g)].bonusPatterns;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            const Reach r = playPattern(patterns[k].bonusGems, paths, lift, reach);
            EXPECT_TRUE(r.all) << "group " << g << " pattern " << k << ": no jump collects the gem at x " << r.missed;
            if (r.jumps > 0) {
                EXPECT_GE(r.room, 0.5f) << "group " << g << " pattern " << k;
                roomOfGroup[g] = std::min(roomOfGroup[g], r.room);
            }
        }
    }
    // Harder arcs higher up: less room for the taps in the top groups than in the first ones.
    EXPECT_LT(roomOfGroup[13], roomOfGroup[2]);
    EXPECT_LT(roomOfGroup[12], roomOfGroup[3]);
}

} // namespace
} // namespace rr::test

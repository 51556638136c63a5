#include "game/flow/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/services/LocalAdService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/flow/AutoplayView.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

constexpr const char* kTapToPlay = "Canvas/TapToPlay";
constexpr const char* kClaim = "Canvas/Success/Claim";
constexpr const char* kDouble = "Canvas/Success/Double";
constexpr const char* kRestart = "Canvas/Fail/Restart";
// The release sweep passes a whole side in 37 frames; the last obstacle then needs a few frames to slide out.
constexpr int kRevealFrames = 40;
// While a side is still being revealed, a jump is made only for a crash this close, physics steps.
constexpr int kUrgentSteps = 25;

// Physics steps in a frame as long as this one (a tap can only land on a frame's first step).
std::uint64_t stepsPerFrame(const Engine& engine) {
    return static_cast<std::uint64_t>(std::max(1.0, std::round(engine.clock().frameDelta / engine.fixedStep())));
}

std::string oneDecimal(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

// What the kept plan was made for; a change means the plan is looked for again.
std::uint64_t signatureOf(const autoplay::Snapshot& s, Section side) {
    std::uint64_t h = static_cast<std::uint64_t>(side);
    h = h * 64 + s.blocks.size();
    h = h * 16 + s.pickups.size();
    h = h * 4 + static_cast<std::uint64_t>(s.buff);
    h = h * 4 + static_cast<std::uint64_t>(s.jump);
    return h + 1;
}

} // namespace

Autoplay::Autoplay(AutoplaySettings settings, std::function<void(const std::string&)> report)
    : settings_(settings), report_(std::move(report)) {
    snapshot_.blocks.reserve(64);
    snapshot_.pickups.reserve(8);
    plan_.reserve(autoplay::kMaxPlanTaps);
    issued_.reserve(autoplay::kMaxPlanTaps);
    tapFrames_.reserve(4096);
}

void Autoplay::say(const std::string& line) const {
    if (report_) report_(line);
}

void Autoplay::finish(Engine& engine, const std::string& why) {
    finished_ = true;
    if (!why.empty()) say(why);
    engine.quit();
}

bool Autoplay::press(Engine& engine, const char* path) { return ui::pressButton(engine, path); }

void Autoplay::frameStart(Engine& engine) {
    if (finished_) return;
    if (shop_.visiting()) {
        shop_.step(engine, [this](const std::string& line) { say(line); });
        if (shop_.visiting()) return;
    }
    GameController* game = liveController(engine);
    if (!game || !game->isActiveAndEnabled()) return;  // the loading scene or the shop
    const double now = engine.time();
    // By handle: a new controller may take the old one's place in memory.
    if (game->object().handle() != game_) {
        game_ = game->object().handle();
        state_ = game->m_gameState;
        stateSince_ = now;
        plan_.clear();
        issued_.clear();
    }
    if (game->m_gameState != state_) {
        GameState from = state_;
        state_ = game->m_gameState;
        stateSince_ = now;
        changeState(engine, *game, from, state_);
        if (finished_) return;
    }

    switch (state_) {
    case GameState::Ready:
        if (shopAfterClear_) {
            // A cleared stage's reward may buy a car.
            shopAfterClear_ = false;
            if (shop_.leaveForShop(engine, *game)) return;
        }
        if (now - stateSince_ >= settings_.startDelay) press(engine, kTapToPlay);
        break;
    case GameState::Playing: {
        CharacterControl* car = engine.resolve(game->charController);
        if (SceneObject* body = engine.resolve(game->m_character); !car && body) car = body->getComponent<CharacterControl>();
        if (car) drive(engine, *game, *car);
        break;
    }
    default:
        afterRun(engine, state_);
        break;
    }
}

void Autoplay::changeState(Engine& engine, GameController& game, GameState from, GameState to) {
    const double now = engine.time();
    if (to == GameState::Playing) {
        runStart_ = now;
        runStage_ = game.game_stage;
        lastFloor_ = 0;
        sideFloor_ = -1;
        plan_.clear();
        issued_.clear();
        planSignature_ = 0;
        buffSeen_ = 0;
        return;
    }
    if (to == GameState::Ready) {
        if (from == GameState::WAIT_FOR_INPUT) {
            const KeyValueStore* store = engine.service<KeyValueStore>();
            const int paid = store ? store->getInt(Values::gem) - balanceAtClear_ : 0;
            say("stage " + std::to_string(runStage_) + " claimed " + std::to_string(paid) + " gems");
            shopAfterClear_ = true;
        }
        // A cleared stage ends once its reward is stored and the next stage is set up.
        if (from == GameState::WAIT_FOR_INPUT && settings_.stages > 0 && stagesCleared_ >= settings_.stages)
            finish(engine, "");
        return;
    }
    if (to == GameState::WAIT_FOR_INPUT) {
        askedDouble_ = false;
        const KeyValueStore* store = engine.service<KeyValueStore>();
        balanceAtClear_ = store ? store->getInt(Values::gem) : 0;
    }
    if (from != GameState::Playing) return;
    const std::string took = oneDecimal(now - runStart_);
    if (to == GameState::EndSuccess) {
        ++stagesCleared_;
        say("stage " + std::to_string(runStage_) + " cleared in " + took + " s");
    } else if (to == GameState::EndFail) {
        ++runsFailed_;
        say("stage " + std::to_string(runStage_) + " failed on floor " + std::to_string(lastFloor_) + " after " + took +
            " s");
    }
}

void Autoplay::afterRun(Engine& engine, GameState state) {
    // While an ad is on the screen the player watches it; nothing under it can be pressed.
    if (const auto* ads = dynamic_cast<const LocalAdService*>(engine.service<AdService>()); ads && ads->showing()) {
        stateSince_ = engine.time();
        return;
    }
    // The clear screen's double (once: a video that grants nothing leaves the claim), then its
    // claim, and the game-over screen's restart, once they are offered.
    if (!askedDouble_ && press(engine, kDouble)) {
        askedDouble_ = true;
        stateSince_ = engine.time();
        return;
    }
    if (press(engine, kClaim)) {
        stateSince_ = engine.time();
        return;
    }
    if (press(engine, kRestart)) {
        stateSince_ = engine.time();
        return;
    }
    if (engine.time() - stateSince_ >= settings_.giveUpAfter)
        finish(engine, std::string("stopping: the run ended in ") + gameStateName(state) + " and nothing offers a way on");
}

void Autoplay::trackBuff(double now, const CharacterControl& car) {
    int buff = static_cast<int>(car.DEBUFF);
    if (buff != buffSeen_) {
        buffSeen_ = buff;
        buffSince_ = now;
    }
}

void Autoplay::drive(Engine& engine, GameController& game, CharacterControl& car) {
    using namespace autoplay;
    const double now = engine.time();
    lastFloor_ = game.isBonusStage() ? game.GetCurrentBonusFloor() : game.GetCurrentFloor();
    if (car.GetSection() != side_ || lastFloor_ != sideFloor_) {
        side_ = car.GetSection();
        sideFloor_ = lastFloor_;
        sideFrames_ = 0;
    }
    ++sideFrames_;
    trackBuff(now, car);
    const Feels feels = feelsOf(engine, car);
    const double buffTime = car.DEBUFF == DebuffState::BOOST ? feels.boostSeconds : feels.slowSeconds;
    const float buffLeft = static_cast<float>(std::max(0.0, buffTime - (now - buffSince_)));
    if (!look(engine, game, car, buffLeft, snapshot_)) return;

    // Physics steps are counted from the last one run: a tap made now jumps at step base + first.
    const std::uint64_t base = engine.clock().physicsSteps;
    const int first = stepsThisFrame(engine) + 1;
    std::erase_if(issued_, [&](std::uint64_t s) { return s <= base; });
    std::erase_if(plan_, [&](std::uint64_t s) { return s <= base; });
    if (snapshot_.waiting) {
        plan_.clear();
        planSignature_ = 0;
        return;
    }

    Plan fixed;
    for (std::uint64_t s : issued_) fixed.add(static_cast<int>(s - base));
    const int firstFree = std::max(first, fixed.last() + 1);

    // Keep the plan while it still gets through with room; otherwise look again.
    const std::uint64_t signature = signatureOf(snapshot_, car.GetSection());
    bool keep = signature == planSignature_ && (plan_.empty() || plan_.front() >= base + static_cast<unsigned>(firstFree));
    if (keep) {
        Plan current = fixed;
        for (std::uint64_t s : plan_) current.add(static_cast<int>(s - base));
        Outcome o = planner_.judge(snapshot_, feels, current, keepDemands_);
        keep = !o.crashed;
    }
    if (!keep) {
        Choice c = planner_.choose(snapshot_, feels, fixed, firstFree);
        plan_.clear();
        for (int i = fixed.count; i < c.plan.count; ++i)
            plan_.push_back(base + static_cast<std::uint64_t>(c.plan.steps[static_cast<std::size_t>(i)]));
        // A roomy plan is kept while it keeps half its room; another one while it gets through.
        keepDemands_ = planner_.demands(c.roomy);
        keepDemands_.room *= 0.5f;
        planSignature_ = c.safe ? signature : 0;
    }

    // Obstacles pop out along a side during its first frames; until they all have, the player only
    // jumps for what is about to hit it.
    bool hold = false;
    if (sideFrames_ < kRevealFrames) {
        Outcome untouched = planner_.judge(snapshot_, feels, fixed, autoplay::Demands{});
        hold = !untouched.crashed || untouched.crashStep > kUrgentSteps;
    }
    // A tap lands on the first step of a frame, so a jump planned for a later step of the next
    // frame goes at that frame's first step.
    const std::uint64_t jumpStep = base + static_cast<unsigned>(first);
    if (!hold && !plan_.empty() && plan_.front() >= jumpStep && plan_.front() < jumpStep + stepsPerFrame(engine)) {
        Input& in = engine.input();
        in.queueTap({static_cast<float>(in.screenWidth()) * 0.5f, static_cast<float>(in.screenHeight()) * 0.5f});
        issued_.push_back(jumpStep);
        plan_.erase(plan_.begin());
        ++taps_;
        tapFrames_.push_back(engine.frameCount());
    }
}

} // namespace rr

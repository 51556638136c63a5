#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RoutineScheduler.h"

namespace rr {

/// A game script: the frame loop calls its hooks in the order of one frame (see Engine::frame).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// Once, before the behaviour's first physics step or update.
    virtual void onStart() {}
    // The frame hooks. Left as they are, they only note that the script has none, and the engine
    // stops calling them; an override never calls these.
    virtual void onPhysicsStep() { idleHooks_ |= kPhysicsStepHook; }
    virtual void onUpdate() { idleHooks_ |= kUpdateHook; }
    virtual void onLateUpdate() { idleHooks_ |= kLateUpdateHook; }
    /// The object's collider started touching another's.
    virtual void onContactBegin(SceneObject& /*other*/) {}
    /// Another object entered this object's trigger (or this object entered a trigger).
    virtual void onTriggerEnter(SceneObject& /*other*/) {}

    /// Starts a routine under a name and runs it at once up to its first wait.
    /// An object inactive in the hierarchy cannot run routines: nothing starts and the log says so.
    RoutineId startRoutine(std::string_view name, Routine routine);
    /// Stops every running routine of that name on this behaviour.
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    bool started() const { return started_; }

private:
    friend class Engine;
    friend class RoutineScheduler;
    static constexpr std::uint8_t kPhysicsStepHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    std::uint8_t idleHooks_ = 0;  ///< the frame hooks this script's class leaves as they are
    int routineCount_ = 0;
    std::uint32_t firstRoutine_ = UINT32_MAX;  ///< the scheduler's slot of this behaviour's newest routine
    bool started_ = false;
    bool startQueued_ = false;  ///< in the engine's list of behaviours to start
    bool registered_ = false;
};

} // namespace rr

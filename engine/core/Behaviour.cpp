/*
 * Forwards routine calls to the engine's scheduler with this behaviour as owner, so equal names on
 * different behaviours stay separate.
 */
#include "engine/core/Behaviour.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace rr {

Behaviour::~Behaviour() = default;

RoutineId Behaviour::startRoutine(std::string_view name, Routine routine) {
    if (!object().activeInHierarchy()) {
        engine().log().write("ROUTINE", "cannot start \"" + std::string(name) + "\" on inactive object \"" +
                                            object().name() + "\"");
        // The routine is dropped unrun and the caller gets a default RoutineId.
        return {};
    }
    return engine().routines().start(this, name, std::move(routine));
}

void Behaviour::stopRoutine(std::string_view name) { engine().routines().stop(this, name); }

void Behaviour::stopAllRoutines() { engine().routines().stopAll(this); }

bool Behaviour::isRoutineRunning(std::string_view name) const {
    // A zero count answers at once and spares the scheduler a lookup by name.
    return routineCount_ > 0 && engine().routines().countRunning(this, name) > 0;
}

} // namespace rr

#pragma once
// Buttons of the game screen call the game controller found on the scene object "GameController"
// when they are clicked, through member functions the compiler checks.

#include <functional>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/flow/GameController.h"

namespace rr {

/// Name of the scene object that carries the game controller.
inline constexpr std::string_view kControllerObject = "GameController";

/// The live controller on the "GameController" object, or null.
inline GameController* findController(const Engine& engine) {
    SceneObject* o = engine.find(kControllerObject);
    return o ? o->getComponent<GameController>() : nullptr;
}

/// A click listener that runs call(controller) when the controller exists.
template <class Call>
std::function<void()> controllerCall(Engine& engine, Call call) {
    return [&engine, call] {
        if (GameController* gc = findController(engine)) call(*gc);
    };
}

/// A click listener that runs the controller's handler `method`; a misspelt or missing handler
/// does not compile.
inline std::function<void()> controllerCall(Engine& engine, void (GameController::*method)()) {
    return controllerCall(engine, [method](GameController& gc) { (gc.*method)(); });
}

/// A click listener that runs `method` of the controller's screen `part` (for example
/// `&GameController::debugPanel, &DebugPanel::addGems`); both are checked by the compiler.
template <class Part>
std::function<void()> controllerCall(Engine& engine, Part& (GameController::*part)(), void (Part::*method)()) {
    return controllerCall(engine, [part, method](GameController& gc) { ((gc.*part)().*method)(); });
}

} // namespace rr

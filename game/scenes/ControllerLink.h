#pragma once
// Buttons of the game screen call the game controller found on the scene object "GameController"
// when they are clicked. A handler the controller does not have (yet) makes the click do nothing
// and says so once in the log when the screen is built, so the screen can be built before every
// handler exists.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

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

/// A controller handler by name: whether the controller has it, and how to call it.
template <class Call>
struct Handler {
    std::string_view name;
    bool exists;
    Call call;
};
// Spelled out for compilers without deduction for aggregates (clang 14).
template <class Call>
Handler(std::string_view, bool, Call) -> Handler<Call>;

/// A click listener that runs call(controller) when the controller exists.
template <class Call>
std::function<void()> controllerCall(Engine& engine, Call call) {
    return [&engine, call] {
        if (GameController* gc = findController(engine)) call(*gc);
    };
}

/// The same for a named handler; a missing one is reported in the log.
template <class Call>
std::function<void()> controllerCall(Engine& engine, Handler<Call> handler) {
    if (!handler.exists)
        engine.log().write("UI", "GameController has no " + std::string(handler.name) + " yet; its button does nothing");
    return controllerCall(engine, handler.call);
}

} // namespace rr

/// The controller's handler of this name, when it has one.
#define RR_HANDLER(method)                                                                    \
    ::rr::Handler {                                                                           \
        #method, []<class G = ::rr::GameController>() { return requires(G& g) { g.method(); }; }(), \
            [](auto& gc) {                                                                    \
                if constexpr (requires { gc.method(); }) gc.method();                        \
            }                                                                                 \
    }

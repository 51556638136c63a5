#pragma once
// The frame loop and the scene graph. A host (window, headless, offscreen) calls frame() once per
// displayed frame; the engine never loops or blocks on its own.
//
// One frame:
//   1. input becomes this frame's state
//   2. onStart for behaviours that have not started
//   3. every physics step due: onPhysicsStep, then the world (setWorld) advances one step unless
//      the world's step condition holds it still, then routines waiting for the physics step.
//      Steps run until the physics time reaches the frame's time (it leads by less than a step);
//      the world is then shown at the frame's time, between its last two steps
//   4. onUpdate
//   5. routines waiting for seconds or the next frame
//   6. onLateUpdate
//   7. render (hook set by the host; none headless)
//   8. routines waiting for the end of the frame
//   9. destruction and a scene load requested during the frame take effect

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SteppedWorld.h"

namespace rr {

struct EngineSettings {
    /// Physics step length in seconds: 1/120 gives 2 steps in every frame at 60 Hz and 1 at 120 Hz;
    /// at 90 Hz the world is shown between steps.
    double fixedStep = 1.0 / 120.0;
    /// Catch-up cap (20 steps: 1/6 s of game time): a slow device slows down instead of locking up.
    int maxPhysicsStepsPerFrame = 20;
    std::uint64_t seed = 1;         ///< seed of the random source
};

/// Builds a template's object (with children and components) under the parent; returns its root.
using TemplateBuilder = std::function<SceneObject*(Engine&, SceneObject* parent)>;
/// Builds the objects of a scene.
using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    explicit Engine(Log& log, EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame that lasted dt seconds.
    void frame(double dt);
    /// Holds the game still until a touch begins: frames then only read input and draw, and game
    /// time stands still; the touch that ends the hold goes no further. For a game back from a pause.
    void holdUntilTap() { held_ = true; }
    /// The game is held (see holdUntilTap).
    bool held() const { return held_; }

    const Clock& clock() const { return clock_; }
    double time() const { return clock_.time; }
    /// The frame's elapsed time; the step length inside a physics step.
    double deltaTime() const { return clock_.deltaTime(); }
    /// A per-frame amount given for 60 Hz frames, scaled to this frame's time (exactly itself at 60 Hz).
    float perFrame(float amountAt60Hz) const { return amountAt60Hz * static_cast<float>(clock_.referenceFrames()); }
    std::uint64_t frameCount() const { return clock_.frame; }
    double fixedStep() const { return clock_.fixedStep; }
    void setFixedStep(double seconds);
    /// Physics steps the frame now starting will run; from the frame-start hook until the steps run.
    int physicsStepsDue() const;

    /// Objects. New objects are active; their behaviours start in the next frame's start pass.
    SceneObject* create(std::string_view name, SceneObject* parent = nullptr);
    void registerTemplate(std::string_view name, TemplateBuilder builder);
    bool hasTemplate(std::string_view name) const;
    /// Makes an object from a named template; null (and a log line) when there is no such template.
    SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void destroy(SceneObject* object);
    /// Keeps a root object (and its children) when another scene loads.
    void keepOnLoad(SceneObject* object);
    /// An active object by name, or by a path of names from a root ("Canvas/TapToPlay").
    SceneObject* find(std::string_view nameOrPath) const;
    /// Same, including inactive objects.
    SceneObject* findAny(std::string_view nameOrPath) const;
    /// The object, or null once it has been destroyed or its destruction is pending.
    SceneObject* resolve(ObjectHandle handle) const;
    /// The component, or null once its object has been destroyed or its destruction is pending.
    template <class T>
    T* resolve(ComponentHandle<T> handle) const {
        return resolve(handle.object) ? handle.component : nullptr;
    }
    std::size_t objectCount() const { return liveObjects_; }
    template <class F>
    void forEachObject(F&& f) const {
        for (const auto& s : objects_)
            if (s.object && !s.object->destroyPending_) f(*s.object);
    }

    /// Building objects in a batch defers every wake until the batch ends, so scripts of a
    /// template or a scene find all their siblings when they wake.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    /// Scenes by build index.
    void registerScene(int index, std::string_view name, SceneBuilder builder);
    bool hasScene(int index) const;
    /// Loads at the end of this frame: every object not kept is destroyed and the builder runs.
    void loadScene(int index);
    /// Loads right away (host start-up, tests).
    void loadSceneNow(int index);
    int sceneIndex() const { return sceneIndex_; }
    /// How many scenes have been loaded so far: tells objects kept across loads whether the scene
    /// they were made with is still the one around them.
    int sceneLoads() const { return sceneLoads_; }
    std::string sceneName() const;

    /// Application settings that hosts read.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setKeepScreenAwake(bool on) { keepScreenAwake_ = on; }
    bool keepScreenAwake() const { return keepScreenAwake_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// The world the frame loop steps once per physics step, after every onPhysicsStep; null: none.
    void setWorld(SteppedWorld* world) { world_ = world; }
    SteppedWorld* world() const { return world_; }
    /// The world steps only on physics steps where this returns true (asked after the step's
    /// onPhysicsStep hooks); empty: on every step.
    void setWorldStepCondition(std::function<bool()> steps) { worldSteps_ = std::move(steps); }

    void setRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
    /// Called at the very start of each frame, before input is read (scripted input queues there).
    void setFrameStartHook(std::function<void()> hook) { frameStart_ = std::move(hook); }

    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }
    Log& log() const { return log_; }
    RoutineScheduler& routines() { return routines_; }

    /// Engine parts and platform services made by the host, reached by type.
    template <class T>
    void provide(T* service) {
        for (auto& s : services_)
            if (s.first == typeKey<T>()) {
                s.second = service;
                return;
            }
        services_.emplace_back(typeKey<T>(), service);
    }
    template <class T>
    T* service() const {
        for (const auto& s : services_)
            if (s.first == typeKey<T>()) return static_cast<T*>(s.second);
        return nullptr;
    }

    /// Grows internal lists for this many objects and routines, so frames do not allocate.
    void reserve(std::size_t objects, std::size_t routines);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 0;
    };
    template <class T>
    static std::uintptr_t typeKey() {
        static const char key = 0;
        return reinterpret_cast<std::uintptr_t>(&key);
    }

    void componentAdded(Component& c);
    void refreshComponents(SceneObject& object);
    void queueRefresh(SceneObject& object);
    void refreshComponent(Component& c);
    void runStarts();
    void physicsSteps();
    /// Calls the hook on every started, enabled script of the list, then drops from the list
    /// those whose class turned out to leave that hook as it is.
    template <class Hook>
    void forEachBehaviour(std::vector<Behaviour*>& list, std::uint8_t idleHook, Hook hook);
    void sweep();
    // A frame of a held game: input and drawing only.
    void heldFrame();
    void disableForDestroy(SceneObject& object);
    SceneObject* findIn(std::string_view nameOrPath, bool activeOnly) const;

    Log& log_;
    Clock clock_;
    EngineSettings settings_;
    Random random_;
    Input input_;
    RoutineScheduler routines_;

    std::vector<ObjectSlot> objects_;
    std::vector<std::uint32_t> freeObjectSlots_;
    std::size_t liveObjects_ = 0;
    std::vector<Behaviour*> behaviours_;
    // The scripts each frame hook may still reach, in the order of behaviours_.
    std::vector<Behaviour*> physicsStepHooks_;
    std::vector<Behaviour*> updateHooks_;
    std::vector<Behaviour*> lateUpdateHooks_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;
    std::vector<SceneObject*> pendingRefresh_;  ///< each object once (SceneObject::refreshQueued_)
    std::vector<SceneObject*> pendingDestroy_;
    std::uint64_t transformStamp_ = 0;  ///< the last stamp a transform change took
    int batchDepth_ = 0;
    bool behavioursDirty_ = false;

    std::vector<std::pair<std::string, TemplateBuilder>> templates_;
    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> scenes_;
    int sceneIndex_ = -1;
    int sceneLoads_ = 0;
    int pendingScene_ = -1;

    int targetFrameRate_ = 60;
    bool keepScreenAwake_ = false;
    bool quitRequested_ = false;
    bool held_ = false;
    std::function<void()> render_;
    std::function<void()> frameStart_;
    SteppedWorld* world_ = nullptr;
    std::function<bool()> worldSteps_;
    std::vector<std::pair<std::uintptr_t, void*>> services_;
};

} // namespace rr

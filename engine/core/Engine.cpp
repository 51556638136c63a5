/*
 * Runs the game frame by frame: it owns the scene objects, takes their components through wake,
 * enable, start and destroy, and calls the scripts' hooks around the physics steps, routines and
 * rendering. Objects sit in numbered slots whose generation tells a reused slot from the object a
 * handle was made for. Much of the work is deferred through lists: a batch holds back wakes and
 * enables until its outermost end, starts wait for the next frame, and destruction and scene
 * changes wait for sweep(). The lists hold plain pointers, so sweep() must clear dying objects out
 * of them before it frees any.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace rr {

namespace {
// A frame whose time is this close to a step's end counts as reaching it (frame times are not exact in binary).
constexpr double kStepSlack = 1e-9;
}

Engine::Engine(Log& log, EngineSettings settings)
    : log_(log), settings_(settings), random_(settings.seed), routines_(clock_) {
    // Zero, negative and NaN steps fall back to the default; the step is a divisor and must move
    // the physics loop forward.
    clock_.fixedStep = settings.fixedStep > 0 ? settings.fixedStep : EngineSettings{}.fixedStep;
}

Engine::~Engine() {
    // Everything goes, kept objects too; scripts get their onDisable and onDestroy.
    for (auto& s : objects_)
        if (s.object && !s.object->parent_) destroy(s.object.get());
    // destroy() only marked the roots and, through them, their children; the hooks and the freeing
    // happen here.
    sweep();
}

void Engine::setFixedStep(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) return;
    clock_.fixedStep = seconds;
    // The lead may be at most one step. Going from 1/60 to 1/120 with a lead of 0.012 cuts it to
    // 0.0083; otherwise stepBlend could turn negative.
    clock_.physicsLead = std::min(clock_.physicsLead, seconds);
}

int Engine::physicsStepsDue() const {
    // Repeats the arithmetic of physicsSteps() without changing the clock, so it must be asked
    // after frameDelta is set and before the steps run. With no lead, a frame of 1/60 and steps of
    // 1/120 give 2.
    int n = 0;
    for (double lead = clock_.physicsLead - clock_.frameDelta; lead < -kStepSlack && n < settings_.maxPhysicsStepsPerFrame;
         lead += clock_.fixedStep)
        ++n;
    return n;
}

void Engine::reserve(std::size_t objects, std::size_t routines) {
    objects_.reserve(objects);
    behaviours_.reserve(objects);
    for (auto* list : {&physicsStepHooks_, &updateHooks_, &lateUpdateHooks_}) list->reserve(objects);
    pendingStart_.reserve(objects);
    startBatch_.reserve(objects);
    pendingDestroy_.reserve(objects);
    routines_.reserve(routines);
}

// ---- objects ---------------------------------------------------------------------------------

SceneObject* Engine::create(std::string_view name, SceneObject* parent) {
    std::uint32_t index;
    // A reused slot keeps the generation sweep() raised, so handles to its former object do not
    // match the new one.
    if (!freeObjectSlots_.empty()) {
        index = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    auto& slot = objects_[index];
    slot.object = std::make_unique<SceneObject>(*this, name);
    SceneObject* o = slot.object.get();
    o->handle_ = ObjectHandle{index, slot.generation};
    ++liveObjects_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    // Settled before any component is added: below an inactive parent, components do not wake yet.
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    return o;
}

void Engine::registerTemplate(std::string_view name, TemplateBuilder builder) {
    for (auto& t : templates_)
        if (t.first == name) {
            t.second = std::move(builder);
            return;
        }
    templates_.emplace_back(std::string(name), std::move(builder));
}

bool Engine::hasTemplate(std::string_view name) const {
    return std::any_of(templates_.begin(), templates_.end(), [&](const auto& t) { return t.first == name; });
}

SceneObject* Engine::instantiate(std::string_view templateName, SceneObject* parent) {
    for (auto& t : templates_) {
        if (t.first != templateName) continue;
        // Components added by the builder are only queued, so none wakes before the whole template
        // stands. A template instantiated inside another just deepens the batch.
        beginBatch();
        SceneObject* o = t.second(*this, parent);
        endBatch();
        return o;
    }
    log_.write("SCENE", "no object template named \"" + std::string(templateName) + "\"");
    return nullptr;
}

void Engine::destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    // Marked before the children are visited, so a second call does nothing and each object is
    // queued once. From here on resolve() and the find functions pass over it, though its memory
    // lasts until sweep().
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object);
    for (SceneObject* c : object->children_) destroy(c);
}

void Engine::keepOnLoad(SceneObject* object) {
    if (!object) return;
    // A scene change spares or destroys whole trees by looking at their roots, so a kept object
    // has to be a root.
    if (object->parent_) object->setParent(nullptr, true);
    object->keepOnLoad_ = true;
}

SceneObject* Engine::resolve(ObjectHandle h) const {
    if (h.slot >= objects_.size()) return nullptr;
    const auto& s = objects_[h.slot];
    // If a handle holds slot 5 and generation 2, it stops resolving once sweep() frees that object
    // and raises the generation to 3.
    if (!s.object || s.generation != h.generation || s.object->destroyPending_) return nullptr;
    return s.object.get();
}

SceneObject* Engine::findIn(std::string_view nameOrPath, bool activeOnly) const {
    // A plain name matches an object at any depth, in slot order. For "A/B/C" each root named "A"
    // is tried in turn, with "B/C" searched below it.
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& s : objects_) {
        SceneObject* o = s.object.get();
        if (!o || o->destroyPending_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) {
            if (!activeOnly || o->activeInHierarchy_) return o;
            continue;
        }
        if (o->parent_) continue;  // a path starts at a root
        SceneObject* found = o->findPath(nameOrPath.substr(slash + 1));
        if (found && (!activeOnly || found->activeInHierarchy_)) return found;
    }
    return nullptr;
}

SceneObject* Engine::find(std::string_view nameOrPath) const { return findIn(nameOrPath, true); }
SceneObject* Engine::findAny(std::string_view nameOrPath) const { return findIn(nameOrPath, false); }

// ---- component life cycle -----------------------------------------------------------------------

void Engine::componentAdded(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->registered_ = true;
        behaviours_.push_back(b);
        // Nobody knows yet which hooks the script overrides, so it joins all three lists;
        // forEachBehaviour() drops it where it turns out to have none.
        for (auto* list : {&physicsStepHooks_, &updateHooks_, &lateUpdateHooks_}) list->push_back(b);
    }
    if (batchDepth_ > 0) {
        SceneObject* o = &c.object();
        queueRefresh(*o);
        return;
    }
    refreshComponent(c);
}

void Engine::endBatch() {
    // Only the end of the outermost batch goes on; an end without a beginning is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<SceneObject*> objects;
    // The list is taken over and the flags are cleared before any hook runs, so a script that
    // instantiates from onWake can fill a fresh list.
    objects.swap(pendingRefresh_);
    for (SceneObject* o : objects) o->refreshQueued_ = false;
    // First every wake, then every enable, so scripts see a complete template when they wake.
    for (SceneObject* o : objects) {
        if (o->destroyPending_ || !o->activeInHierarchy_) continue;
        // Indexed, with the size read each time, because onWake may add components. The activity
        // is tested again for each one, since an earlier wake may have deactivated the object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.woken_ && o->activeInHierarchy_) {
                c.woken_ = true;
                c.onWake();
            }
        }
    }
    for (SceneObject* o : objects) refreshComponents(*o);
}

// A flag on the object, not a search of the list, so a batch that wakes many objects stays linear.
void Engine::queueRefresh(SceneObject& o) {
    if (o.refreshQueued_) return;
    o.refreshQueued_ = true;
    pendingRefresh_.push_back(&o);
}

void Engine::refreshComponents(SceneObject& o) {
    if (batchDepth_ > 0) {
        queueRefresh(o);
        return;
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) refreshComponent(*o.components_[i]);
}

void Engine::refreshComponent(Component& c) {
    SceneObject& o = c.object();
    bool active = o.activeInHierarchy_ && !o.destroyPending_;
    // Waking depends on the object alone, so a disabled component on an active object wakes too.
    // The flag is set before the call so that a refresh from inside onWake cannot wake it twice.
    if (active && !c.woken_) {
        c.woken_ = true;
        c.onWake();
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Deactivating an object stops its scripts' routines; disabling a script alone does not.
    if (b && !o.activeInHierarchy_) routines_.stopAll(b);
    // Worked out afresh and not taken from active, because onWake may have disabled the component
    // or deactivated or destroyed its object.
    bool on = c.enabled_ && o.activeInHierarchy_ && !o.destroyPending_;
    if (on == c.effectiveOn_) return;
    // Stored before the hook, so a refresh made from within onEnable or onDisable compares against
    // the new state.
    c.effectiveOn_ = on;
    if (on) {
        c.onEnable();
        // The queued flag keeps a script that is switched off and on before its start from being
        // listed twice.
        if (b && !b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.push_back(b);
        }
    } else {
        c.onDisable();
    }
}

// ---- frame --------------------------------------------------------------------------------------

template <class Hook>
void Engine::forEachBehaviour(std::vector<Behaviour*>& list, std::uint8_t idleHook, Hook hook) {
    // Index loop: scripts may add objects while we iterate. New scripts have not started yet and wait
    // for the next frame's start pass.
    bool idle = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The pointer is copied because the hook may add scripts and so move the list's storage.
        Behaviour* b = list[i];
        if (!b->started_ || !b->effectiveOn_) continue;
        hook(*b);
        idle = idle || (b->idleHooks_ & idleHook);
    }
    // The base class hook set the bit during the call. A script overriding only onUpdate thus
    // leaves the other two lists after its first call there. Removal waits until the loop is over
    // so that no index shifts under it.
    if (idle) std::erase_if(list, [idleHook](Behaviour* b) { return (b->idleHooks_ & idleHook) != 0; });
}

void Engine::runStarts() {
    if (pendingStart_.empty()) return;
    // startBatch_ is empty here, so scripts enabled by an onStart gather in pendingStart_ for the
    // next frame.
    startBatch_.swap(pendingStart_);
    // All flags are cleared before the first onStart, so a script disabled in this pass can be
    // queued again when it is enabled.
    for (Behaviour* b : startBatch_) b->startQueued_ = false;
    for (Behaviour* b : startBatch_) {
        if (b->started_) continue;
        if (!b->effectiveOn_) continue;  // started once it is enabled again
        b->started_ = true;
        b->onStart();
    }
    startBatch_.clear();
}

void Engine::physicsSteps() {
    int steps = 0;
    // The frame uses up the lead and steps run until it is made good. With no lead, a frame of
    // 0.020 and steps of 1/120, the lead goes from -0.020 through -0.0117 and -0.0033 to 0.005:
    // three steps, and a stepBlend of 1 - 0.005 / 0.00833 = 0.4.
    clock_.physicsLead -= clock_.frameDelta;
    while (clock_.physicsLead < -kStepSlack) {
        if (steps == settings_.maxPhysicsStepsPerFrame) {
            // Too far behind: drop the backlog rather than spiral.
            clock_.physicsLead = 0;
            // Physics time jumps to the frame's time, which agrees with a lead of zero.
            clock_.physicsTime = clock_.time;
            break;
        }
        // The flag makes deltaTime() return the step length, and the times move on first, so hooks
        // and routines see the time at the step's end.
        clock_.inPhysicsStep = true;
        clock_.physicsTime += clock_.fixedStep;
        clock_.physicsLead += clock_.fixedStep;
        ++clock_.physicsSteps;
        forEachBehaviour(physicsStepHooks_, Behaviour::kPhysicsStepHook, [](Behaviour& b) { b.onPhysicsStep(); });
        if (world_) {
            // Without a worldSteps_ callback the world always steps. When the callback says no,
            // only the world is held: the clock, hooks and routines still advance.
            if (!worldSteps_ || worldSteps_())
                world_->step(clock_.fixedStep);
            else
                world_->holdStill();
        }
        routines_.resumeAfterPhysicsStep();
        clock_.inPhysicsStep = false;
        ++steps;
    }
    // The slack can leave the lead up to 1e-9 below zero, which would push stepBlend past 1.
    if (clock_.physicsLead < 0) clock_.physicsLead = 0;
    clock_.stepBlend = 1.0 - clock_.physicsLead / clock_.fixedStep;
    if (world_) world_->present(clock_.stepBlend);
}

void Engine::frame(double dt) {
    // A held frame replaces the whole frame: no game time, hooks, routines or sweep.
    if (held_) {
        heldFrame();
        return;
    }
    if (dt < 0) dt = 0;
    ++clock_.frame;
    clock_.frameDelta = dt;
    clock_.time += dt;

    if (frameStart_) frameStart_();
    input_.beginFrame();
    // Starts come after the input is refreshed and before the physics, so onStart precedes a
    // script's first step.
    runStarts();
    physicsSteps();
    forEachBehaviour(updateHooks_, Behaviour::kUpdateHook, [](Behaviour& b) { b.onUpdate(); });
    routines_.resumeTimed();
    forEachBehaviour(lateUpdateHooks_, Behaviour::kLateUpdateHook, [](Behaviour& b) { b.onLateUpdate(); });
    if (render_) render_();
    routines_.resumeEndOfFrame();
    // Last, so objects destroyed during the frame stay in memory through its hooks, rendering and
    // routines.
    sweep();
}

void Engine::heldFrame() {
    ++clock_.frame;
    clock_.frameDelta = 0;
    if (frameStart_) frameStart_();
    input_.beginFrame();
    // A new touch ends the hold, but this frame still only renders; the next call of frame() runs
    // in full.
    for (int i = 0; i < input_.touchCount(); ++i)
        if (input_.touch(i).phase == TouchPhase::Began) held_ = false;
    if (render_) render_();
}

// ---- end of frame: destruction and scene loads ----------------------------------------------------

void Engine::disableForDestroy(SceneObject& o) {
    for (auto& c : o.components_) {
        if (c->effectiveOn_) {
            // Cleared first, so a refresh from within onDisable does not report it again.
            c->effectiveOn_ = false;
            c->onDisable();
        }
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.stopAll(b);
    }
}

void Engine::sweep() {
    // Only roots that are not kept are marked; their children follow through destroy().
    if (pendingScene_ >= 0) {
        for (auto& s : objects_) {
            SceneObject* o = s.object.get();
            if (o && !o->parent_ && !o->keepOnLoad_) destroy(o);
        }
    }
    if (!pendingDestroy_.empty()) {
        std::vector<SceneObject*> doomed;
        // Swapped out because hooks calling destroy() append to pendingDestroy_, which must not
        // grow the list being walked.
        doomed.swap(pendingDestroy_);
        // Every doomed object is disabled first, then each gets onDestroy. Scripts may destroy more
        // objects from those hooks; they join this sweep.
        std::size_t disabled = 0, notified = 0;
        // If the onDestroy of the second of two objects destroys a third, it is appended below and
        // the next round disables and notifies just that one. Components that never woke get no
        // onDestroy.
        while (notified < doomed.size()) {
            for (; disabled < doomed.size(); ++disabled) disableForDestroy(*doomed[disabled]);
            for (; notified < doomed.size() && disabled == doomed.size(); ++notified)
                for (auto& c : doomed[notified]->components_)
                    if (c->woken_) c->onDestroy();
            doomed.insert(doomed.end(), pendingDestroy_.begin(), pendingDestroy_.end());
            pendingDestroy_.clear();
        }
        auto dying = [](Behaviour* b) { return b->object().destroyPending_; };
        // Every list of plain pointers is purged while the objects still exist, since the test
        // reads the owner's flag.
        std::erase_if(behaviours_, dying);
        for (auto* list : {&physicsStepHooks_, &updateHooks_, &lateUpdateHooks_}) std::erase_if(*list, dying);
        std::erase_if(pendingStart_, dying);
        std::erase_if(pendingRefresh_, [](SceneObject* o) { return o->destroyPending_; });
        for (SceneObject* o : doomed) {
            // Only the top of a dying tree is detached from a surviving parent. This finishes
            // before anything is freed because it reads the parents' flags.
            if (o->parent_ && !o->parent_->destroyPending_) o->detachFromParent();
        }
        for (SceneObject* o : doomed) {
            auto& slot = objects_[o->handle_.slot];
            // Raising the generation makes old handles fail even after the slot is reused.
            ++slot.generation;
            freeObjectSlots_.push_back(o->handle_.slot);
            --liveObjects_;
            slot.object.reset();
        }
    }
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so a loadScene() call from the new scene's builder stands as a
        // fresh request for a later sweep.
        pendingScene_ = -1;
        loadSceneNow(index);
    }
}

void Engine::registerScene(int index, std::string_view name, SceneBuilder builder) {
    for (auto& s : scenes_)
        if (s.index == index) {
            s.name = std::string(name);
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back(SceneEntry{index, std::string(name), std::move(builder)});
}

bool Engine::hasScene(int index) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.index == index; });
}

void Engine::loadScene(int index) {
    if (!hasScene(index)) {
        log_.write("SCENE", "no scene with build index " + std::to_string(index));
        return;
    }
    // Only noted here; of several requests before the sweep, the last one wins.
    pendingScene_ = index;
}

void Engine::loadSceneNow(int index) {
    const SceneEntry* entry = nullptr;
    for (const auto& s : scenes_)
        if (s.index == index) entry = &s;
    if (!entry) {
        log_.write("SCENE", "no scene with build index " + std::to_string(index));
        return;
    }
    // A negative index means no scene has been loaded yet, and then nothing is destroyed here.
    if (sceneIndex_ >= 0) {
        for (auto& s : objects_) {
            SceneObject* o = s.object.get();
            if (o && !o->parent_ && !o->keepOnLoad_) destroy(o);
        }
        // Without this the sweep below would take up the noted request and start another load from
        // inside this one.
        pendingScene_ = -1;
        sweep();
    }
    sceneIndex_ = index;
    ++sceneLoads_;
    SceneBuilder builder = entry->builder;  // a builder may register scenes
    // The scene's components wake only once all of it is built.
    beginBatch();
    builder(*this);
    endBatch();
}

std::string Engine::sceneName() const {
    for (const auto& s : scenes_)
        if (s.index == sceneIndex_) return s.name;
    return {};
}

} // namespace rr

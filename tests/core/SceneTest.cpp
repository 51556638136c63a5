/*
 * Checks the scene tree and the life of its objects and scripts: transforms, lookup, activity,
 * templates, destruction, handles and scene loading. The Life script writes its name and hook to
 * the fixture's trace, so a joined string shows which hooks ran and in what order. Destroying and
 * loading are asked for at one moment and carried out at the end of the frame, so those tests look
 * at the state on both sides of that point.
 */
#include <cmath>

#include "tests/core/EngineFixture.h"
#include "tests/support/Near.h"

namespace rr::test {
namespace {

struct Life : Behaviour {
    Trace* trace;
    std::string who;
    Life(Trace* t, std::string w) : trace(t), who(std::move(w)) {}
    // The number in brackets is the parent's child count at the time of waking, or -1 for an
    // object without a parent.
    void onWake() override {
        // A script of a template sees its whole template when it wakes.
        trace->add(who + ":wake(" + std::to_string(object().parent() ? object().parent()->childCount() : -1) + ")");
    }
    void onEnable() override { trace->add(who + ":enable"); }
    void onDisable() override { trace->add(who + ":disable"); }
    void onStart() override { trace->add(who + ":start"); }
    void onUpdate() override { trace->add(who + ":update"); }
    void onDestroy() override { trace->add(who + ":destroy"); }
};

using SceneTest = EngineFixture;

TEST_F(SceneTest, EulerAnglesTurnAxesClockwiseLookingAlongTheAxis) {
    Transform& t = engine.create("t")->transform();
    struct Case {
        Vec3 euler, in, out;
    };
    const Case cases[] = {
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first, then x, then y: z turns x onto y, x turns y onto z, y turns z onto x.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        t.setLocalEulerAngles(c.euler);
        // Compared with a tolerance, since the sine and cosine of 90 degrees leave small
        // remainders in floating point.
        EXPECT_TRUE(near(t.transformDirection(c.in), c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    t.setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
}

TEST_F(SceneTest, HierarchyComposesPositionRotationScale) {
    SceneObject* parent = engine.create("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    SceneObject* child = engine.create("child", parent);
    child->transform().setLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about y to (0, 0, -2),
    // then moved by the parent's (10, 0, 0).
    EXPECT_TRUE(near(child->transform().position(), {10, 0, -2}));
    EXPECT_TRUE(near(child->transform().lossyScale(), {2, 2, 2}));

    // setPosition takes a world position, so the local one has to be worked out back through the
    // parent's scale and rotation.
    child->transform().setPosition({0, 5, 0});
    EXPECT_TRUE(near(child->transform().position(), {0, 5, 0}));

    // Re-parenting keeps the world placement.
    child->setParent(nullptr, true);
    EXPECT_TRUE(near(child->transform().localPosition(), {0, 5, 0}));
    // The child has no rotation of its own before the move; keeping its world placement means
    // taking over the parent's 90 degrees about y.
    EXPECT_TRUE(near(child->transform().forward(), {1, 0, 0}));
    EXPECT_EQ(parent->childCount(), 0);

    // An object cannot become its own ancestor's child.
    child->setParent(parent);
    // The child already hangs below this parent, so the request would close a loop; it is refused
    // and the parent stays a root.
    parent->setParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(SceneTest, ChildrenByIndexAndFindByNameOrPath) {
    SceneObject* canvas = engine.create("Canvas");
    for (const char* n : {"TapToPlay", "Score", "Fail"}) engine.create(n, canvas);
    EXPECT_EQ(canvas->child(1)->name(), "Score");
    EXPECT_EQ(canvas->child(3), nullptr);
    EXPECT_EQ(canvas->child(-1), nullptr);
    EXPECT_EQ(engine.find("Canvas/Fail"), canvas->child(2));
    // A bare name also finds an object below the root, without its path.
    EXPECT_EQ(engine.find("Score"), canvas->child(1));
    EXPECT_EQ(engine.find("Canvas/Nope"), nullptr);

    canvas->child(2)->setActive(false);
    EXPECT_EQ(engine.find("Canvas/Fail"), nullptr) << "find sees active objects only";
    EXPECT_EQ(engine.findAny("Canvas/Fail"), canvas->child(2));
    canvas->setActive(false);
    EXPECT_FALSE(canvas->child(0)->activeInHierarchy());
    // activeSelf is the object's own flag and stays set; activeInHierarchy also needs its
    // ancestors to be active.
    EXPECT_TRUE(canvas->child(0)->activeSelf());
}

TEST_F(SceneTest, ComponentsAreFoundByType) {
    struct A : Behaviour {};
    struct B : A {};
    SceneObject* o = engine.create("o");
    auto* b = o->addComponent<B>();
    SceneObject* c = engine.create("c", o);
    struct C : Component {};
    auto* cc = c->addComponent<C>();
    EXPECT_EQ(o->getComponent<A>(), b) << "a derived component answers for its base";
    EXPECT_EQ(o->getComponent<C>(), nullptr);
    EXPECT_EQ(o->getComponentInChildren<C>(), cc);
    c->setActive(false);
    // The search skips inactive objects unless its argument is true.
    EXPECT_EQ(o->getComponentInChildren<C>(), nullptr);
    EXPECT_EQ(o->getComponentInChildren<C>(true), cc);
}

TEST_F(SceneTest, ActivityDrivesEnableDisableAndDelaysStart) {
    SceneObject* parent = engine.create("p");
    parent->setActive(false);
    SceneObject* o = engine.create("o", parent);
    o->addComponent<Life>(&trace, "L");
    frames(1);
    EXPECT_EQ(trace.joined(), "") << "nothing wakes under an inactive parent";
    parent->setActive(true);
    frames(1);
    // Waking is put off until the object is first active in the tree, and start and update follow
    // in the frame after.
    EXPECT_EQ(trace.joined(), "L:wake(1) L:enable L:start L:update");
    trace.clear();
    parent->setActive(false);
    frames(1);
    parent->setActive(true);
    // Coming back runs enable alone: wake and start happen once in a script's life, and the frame
    // spent inactive brought no update.
    EXPECT_EQ(trace.joined(), "L:disable L:enable");
}

TEST_F(SceneTest, TemplatesWakeOnceTheWholeTemplateIsBuilt) {
    engine.registerTemplate("Pair", [&](Engine& e, SceneObject* parent) {
        SceneObject* root = e.create("Pair", parent);
        // The script is added while the root has just one child, yet it reports two on waking,
        // because waking is held back until this builder returns.
        e.create("first", root)->addComponent<Life>(&trace, "first");
        e.create("second", root);
        return root;
    });
    SceneObject* made = engine.instantiate("Pair");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(trace.joined(), "first:wake(2) first:enable");
    EXPECT_EQ(engine.instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.contains("no object template named \"Nope\""));
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    struct Destroyer : Behaviour {
        SceneObject* victim = nullptr;
        bool stillThere = false;
        void onUpdate() override {
            if (!victim) return;
            engine().destroy(victim);
            // Looks at the victim straight after the destroy call, to show that its components can
            // still be reached within the frame.
            stillThere = victim->getComponent<Life>() != nullptr;
            // Cleared so that later updates do not touch a pointer whose object is gone.
            victim = nullptr;
        }
    };
    SceneObject* v = engine.create("victim");
    v->addComponent<Life>(&trace, "v");
    engine.create("vchild", v)->addComponent<Life>(&trace, "c");
    ObjectHandle h = v->handle();
    auto* d = engine.create("d")->addComponent<Destroyer>();
    // This frame gets the start hooks out of the way, so the trace cleared below holds only the
    // frame that destroys.
    frames(1);
    trace.clear();
    d->victim = v;
    std::size_t before = engine.objectCount();
    frames(1);
    EXPECT_TRUE(d->stillThere);
    EXPECT_EQ(engine.resolve(h), nullptr);
    // Two objects go, since destroying the victim takes its child along.
    EXPECT_EQ(engine.objectCount(), before - 2);
    // The hooks run in passes, all disables before the first destroy, and the parent comes before
    // its child in each.
    EXPECT_EQ(trace.joined(), "v:update c:update v:disable c:disable v:destroy c:destroy")
        << "the doomed objects finish their frame, then go together";

    // The freed slot is reused, but the old handle stays stale.
    SceneObject* fresh = engine.create("fresh");
    EXPECT_EQ(engine.resolve(h), nullptr);
    EXPECT_EQ(engine.resolve(fresh->handle()), fresh);
}

TEST_F(SceneTest, AComponentHandleGoesStaleWithItsObject) {
    SceneObject* owner = engine.create("owner");
    Life* life = owner->addComponent<Life>(&trace, "l");
    const ComponentHandle<Life> h = handleOf(life);
    EXPECT_EQ(handleOf(static_cast<Life*>(nullptr)), ComponentHandle<Life>{});
    EXPECT_EQ(engine.resolve(ComponentHandle<Life>{}), nullptr) << "the empty handle names nothing";
    frames(1);
    EXPECT_EQ(engine.resolve(h), life);

    owner->setActive(false);
    EXPECT_EQ(engine.resolve(h), life) << "an inactive object's component is still there";
    engine.destroy(owner);
    EXPECT_EQ(engine.resolve(h), nullptr) << "stale as soon as its object is doomed";
    // The handle is stale already, but the slot is only freed at the end of a frame, and the reuse
    // below depends on that.
    frames(1);

    // The freed slot is reused by an object with a component of the same type: the old handle
    // must not name it.
    SceneObject* next = engine.create("next");
    Life* other = next->addComponent<Life>(&trace, "n");
    // Makes sure that the new object really took the old slot; without that, the stale handle
    // check below would prove nothing.
    ASSERT_EQ(next->handle().slot, h.object.slot);
    EXPECT_EQ(engine.resolve(h), nullptr);
    EXPECT_EQ(engine.resolve(handleOf(other)), other);
}

TEST_F(SceneTest, LoadingASceneReplacesAllButKeptObjects) {
    engine.registerScene(0, "first", [&](Engine& e) {
        e.create("kept")->addComponent<Life>(&trace, "kept");
        e.create("dropped");
    });
    engine.registerScene(1, "second", [&](Engine& e) { e.create("new"); });
    // Builds the scene at once, so the object can be found on the next line without running a
    // frame.
    engine.loadSceneNow(0);
    engine.keepOnLoad(engine.find("kept"));
    frames(1);
    trace.clear();

    engine.loadScene(1);
    EXPECT_EQ(engine.sceneIndex(), 0) << "the load waits for the end of the frame";
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(engine.sceneName(), "second");
    EXPECT_NE(engine.find("kept"), nullptr);
    EXPECT_NE(engine.find("new"), nullptr);
    EXPECT_EQ(engine.find("dropped"), nullptr);
    // The kept script gets its normal update in the frame that loads the new scene, and no other
    // hook.
    EXPECT_EQ(trace.joined(), "kept:update") << "a kept script is neither disabled nor woken again";

    engine.loadScene(7);
    // An unknown index is reported by the call itself, without waiting for the end of a frame.
    EXPECT_TRUE(log.contains("no scene with build index 7"));
}

} // namespace
} // namespace rr::test

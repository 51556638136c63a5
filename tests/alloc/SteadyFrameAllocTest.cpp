// Counts heap allocations with a replaced global operator new: a steady-state frame must make none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace rr {
namespace {

struct Busy : Behaviour {
    float x = 0;
    int n = 0;
    void onPhysicsStep() override { transform().setLocalPosition({x += 0.01f, 0, 0}); }
    void onUpdate() override { ++n; }
    void onLateUpdate() override { transform().rotate({0, 1, 0}); }
    Routine waitSeconds() {
        for (;;) co_await seconds(0.25);
    }
    Routine waitFrame() {
        for (;;) co_await nextFrame();
    }
    Routine waitStep() {
        for (;;) co_await nextPhysicsStep();
    }
    Routine waitEnd() {
        for (;;) co_await endOfFrame();
    }
};

TEST(SteadyFrame, AllocatesNothing) {
    Log log;
    log.setEcho(false);
    Engine engine(log);
    engine.reserve(2048, 4096);
    SceneObject* root = engine.create("root");
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = engine.create("o", i % 2 ? root : nullptr);
        auto* b = o->addComponent<Busy>();
        if (i % 4 == 0) b->startRoutine("s", b->waitSeconds());
        if (i % 4 == 1) b->startRoutine("f", b->waitFrame());
        if (i % 4 == 2) b->startRoutine("p", b->waitStep());
        if (i % 4 == 3) b->startRoutine("e", b->waitEnd());
    }
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);
    engine.input().queueTap({10, 10});

    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 600; ++i) {
        if (i % 30 == 0) engine.input().queueTap({540, 960});
        engine.frame(1.0 / 60.0);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(engine.routines().runningCount(), 1000u);
    EXPECT_GT(root->child(0)->getComponent<Busy>()->n, 700);
}

}  // namespace
}  // namespace rr

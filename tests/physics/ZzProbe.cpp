// TEMPORARY probe, removed before hand-off.
#include <cstdlib>
#include <cstdio>
#include <execinfo.h>
#include <map>
#include <string>
#include <LinearMath/btAlignedAllocator.h>
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocCounter.h"
namespace {
// Finds out where Bullet allocates memory while physics objects are switched off, moved and
// switched on again. An allocation hook files each request under its call stack while gRec is set,
// and the test prints how often each stack occurred.
bool gRec = false, gIn = false;
std::map<std::string,int>* gSites;
void* rec(std::size_t size) {
    if (gRec && !gIn) {
        // Set while the stack is being recorded, so an allocation that comes back into this hook
        // is served without being recorded.
        gIn = true;
        void* fr[12]; int n = backtrace(fr, 12);
        char** s = backtrace_symbols(fr, n);
        std::string key;
        // Frame 0 is this hook itself; up to eight callers above it form the key.
        for (int i = 1; i < n && i < 9; ++i) { key += s[i]; key += "\n  "; }
        // backtrace_symbols returns one block for all the strings, so one free is enough.
        free(s);
        (*gSites)[key]++;
        gIn = false;
    }
    return std::malloc(size);
}
void fr(void* p) { std::free(p); }
}
namespace rr::test { namespace {
TEST_F(PhysicsFixture, ZzProbe) {
    gSites = new std::map<std::string,int>;
    { void* f[2]; backtrace(f, 2); }
    btAlignedAllocSetCustom(rec, fr);
    floor(0.0f);
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = engine.create("Obstacle");
        o->transform().setPosition({-15.0f + (i % 10) * 3.0f, 0.5f, -15.0f + (i / 10) * 2.0f});
        o->addComponent<BoxCollider>();
        auto* k = o->addComponent<RigidBody>();
        k->setKinematic(i % 2 == 0);
        objs.push_back(o);
    }
    steps(60);
    gRec = true;
    for (auto* o : objs) o->setActive(false);
    steps(5);
    for (auto* o : objs) { o->transform().setPosition(o->transform().position() + Vec3{0, 1, 0}); o->setActive(true); }
    // Every fourth index is even, so these bodies were kinematic until now.
    for (int i = 0; i < 40; i += 4) objs[i]->getComponent<RigidBody>()->setKinematic(false);
    steps(60);
    gRec = false;
    btAlignedAllocSetCustom(nullptr, nullptr);
    int total = 0;
    for (auto& [k, n] : *gSites) { total += n; std::printf("---- %d x\n  %s\n", n, k.c_str()); }
    std::printf("TOTAL bullet allocs %d\n", total);
}
}}

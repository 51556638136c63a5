// The broadphase on its own: the pairs it keeps are exactly the overlapping boxes whose groups and
// masks allow a pair, rays and box queries see the boxes they touch, and a warm pool allocates
// nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/SweepBroadphase.h"
#include "tests/support/AllocCounter.h"

namespace rr::test {
namespace {

// Checks a sweep broadphase against a plain test of every two boxes, then against small scenes
// worked out by hand. add() makes a dynamic or a static box, pairsOf() reads back the pairs the
// broadphase holds, and bruteForce() gives the pairs it should hold. Boxes change through
// createProxy, setAabb and destroyProxy, and calculateOverlappingPairs has to run before a new or
// moved box shows up in the pairs. The last test swaps Bullet's global allocation functions, so it
// also has to put them back.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// Takes the static bit out of the mask, so two static boxes fail the filter while a static and a
// dynamic one pass it in both directions.
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

using PairSet = std::set<std::pair<int, int>>;

// Puts the smaller uid first, so a pair compares equal whichever of the two proxies the cache
// stores as m_pProxy0.
std::pair<int, int> key(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    int x = a->getUid(), y = b->getUid();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

PairSet pairsOf(SweepBroadphase& bp) {
    PairSet out;
    btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        // A set swallows a repeated pair, so the result of the insert is what reveals one.
        bool fresh = out.insert(key(pairs[i].m_pProxy0, pairs[i].m_pProxy1)).second;
        EXPECT_TRUE(fresh) << "a pair is kept twice";
    }
    return out;
}

bool allowed(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    // Both directions must agree: each box's group has to be in the other's mask.
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) && (b->m_collisionFilterGroup & a->m_collisionFilterMask);
}

bool overlap(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    for (int i = 0; i < 3; ++i)
        if (a->m_aabbMin[i] > b->m_aabbMax[i] || b->m_aabbMin[i] > a->m_aabbMax[i]) return false;
    return true;
}

// The reference answer: visits each two proxies once and judges them by the bounds stored in the
// proxies, with no sorting that could hide a mistake.
PairSet bruteForce(const std::vector<btBroadphaseProxy*>& proxies) {
    PairSet out;
    for (std::size_t i = 0; i < proxies.size(); ++i)
        for (std::size_t j = i + 1; j < proxies.size(); ++j)
            if (allowed(proxies[i], proxies[j]) && overlap(proxies[i], proxies[j]))
                out.insert(key(proxies[i], proxies[j]));
    return out;
}

btBroadphaseProxy* add(SweepBroadphase& bp, btVector3 center, btVector3 half, bool dynamic, int* tag) {
    return bp.createProxy(center - half, center + half, BOX_SHAPE_PROXYTYPE, tag, dynamic ? kDynamicGroup : kStaticGroup,
                          dynamic ? kDynamicMask : kStaticMask, nullptr);
}

TEST(SweepBroadphase, KeepsExactlyTheOverlappingPairsTheFiltersAllow) {
    SweepBroadphase bp;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int tag = 0;
    std::vector<btBroadphaseProxy*> proxies;
    // Kept in step with proxies, index by index: a jump needs the half size to build the box
    // around its new centre.
    std::vector<btVector3> halves;
    // The boxes spread along x first, then along y, then along z, so the sweep changes its axis.
    btVector3 spread(40, 4, 4);
    // Centred on the origin: a spread of 40 gives -20 to 20. The spread is captured by reference,
    // so changing it later also moves where jumps and new boxes land.
    auto place = [&] {
        return btVector3(unit(rng) * spread.x(), unit(rng) * spread.y(), unit(rng) * spread.z()) - spread * 0.5f;
    };
    auto newBox = [&] {
        // Half sizes run from 0.2 to 2.2; a large box, eight times that, from 1.6 to 17.6.
        btVector3 half(0.2f + 2 * unit(rng), 0.2f + 2 * unit(rng), 0.2f + 2 * unit(rng));
        if (unit(rng) < 0.05f) half *= 8;  // now and then a large one, across many others
        proxies.push_back(add(bp, place(), half, unit(rng) < 0.6f, &tag));
        halves.push_back(half);
    };
    for (int i = 0; i < 80; ++i) newBox();

    int pairsSeen = 0;
    for (int round = 0; round < 300; ++round) {
        if (round == 100) spread = btVector3(4, 40, 4);
        if (round == 200) spread = btVector3(4, 4, 40);
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            float roll = unit(rng);
            // Copies of the bounds: the small move shifts both ends by the same d, at most half a
            // unit per axis, so the box keeps its size. About two boxes in three stay where they
            // are in a round.
            btVector3 lo = proxies[i]->m_aabbMin, hi = proxies[i]->m_aabbMax;
            if (roll < 0.3f) {  // a small move
                btVector3 d(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f);
                bp.setAabb(proxies[i], lo + d, hi + d, nullptr);
            } else if (roll < 0.33f) {  // a jump, into the current spread
                btVector3 c = place();
                bp.setAabb(proxies[i], c - halves[i], c + halves[i], nullptr);
            }
        }
        if (round % 7 == 3) {  // one leaves, another joins
            // The remainder keeps the index in range should the random float round up to 1: with
            // 80 boxes, 80 becomes 0.
            std::size_t gone = static_cast<std::size_t>(unit(rng) * static_cast<float>(proxies.size())) % proxies.size();
            // The proxy is destroyed while its pointer is still in the list; then both lists drop
            // the same index, and newBox() brings the count back to 80.
            bp.destroyProxy(proxies[gone], nullptr);
            proxies.erase(proxies.begin() + static_cast<long>(gone));
            halves.erase(halves.begin() + static_cast<long>(gone));
            newBox();
        }
        bp.calculateOverlappingPairs(nullptr);
        PairSet expected = bruteForce(proxies);
        ASSERT_EQ(pairsOf(bp), expected) << "round " << round;
        pairsSeen += static_cast<int>(expected.size());
    }
    EXPECT_EQ(bp.proxyCount(), proxies.size());
    // An average of more than 20 pairs a round; without this, two empty sets could agree 300
    // times.
    EXPECT_GT(pairsSeen, 300 * 20) << "the boxes met often enough to test anything";
}

TEST(SweepBroadphase, StaticBoxesNeverPairAndAPairEndsWhenItsBoxesPart) {
    SweepBroadphase bp;
    int tag = 0;
    btVector3 half(1, 1, 1);
    btBroadphaseProxy* wallA = add(bp, {0, 0, 0}, half, false, &tag);
    btBroadphaseProxy* wallB = add(bp, {1, 0, 0}, half, false, &tag);
    // The ball spans y 0.5 to 2.5 and x -1 to 1, so it meets both walls. The walls overlap each
    // other from x 0 to 1, yet that pair must not appear.
    btBroadphaseProxy* ball = add(bp, {0, 1.5f, 0}, half, true, &tag);
    bp.calculateOverlappingPairs(nullptr);
    EXPECT_EQ(pairsOf(bp), (PairSet{key(wallA, ball), key(wallB, ball)}));

    bp.setAabb(ball, {9, 9, 9}, {10, 10, 10}, nullptr);
    bp.calculateOverlappingPairs(nullptr);
    EXPECT_EQ(pairsOf(bp), PairSet{});

    // Touching faces count as overlapping, as in Bullet's own box test.
    bp.setAabb(ball, {2, -1, -1}, {4, 1, 1}, nullptr);
    // The ball now starts at x 2, just where wallB ends; wallA ends at 1 and stays apart.
    bp.calculateOverlappingPairs(nullptr);
    EXPECT_EQ(pairsOf(bp), (PairSet{key(wallB, ball)}));

    bp.destroyProxy(wallB, nullptr);
    // Read without another calculateOverlappingPairs: destroying the proxy must itself remove the
    // pair.
    EXPECT_EQ(pairsOf(bp), PairSet{}) << "a proxy takes its pairs along";
    EXPECT_EQ(bp.proxyCount(), 2u);
}

/// Records the proxies a ray is handed, set up as Bullet's ray callbacks are.
struct RayRecorder : btBroadphaseRayCallback {
    std::set<int> seen;
    RayRecorder(btVector3 from, btVector3 to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A direction of zero gets a huge inverse instead of a division by zero. For a ray
            // along +z the inverses are large, large and 1, and the signs are all 0.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has length 1, so this is the ray's length: 10 for a ray from z 0 to z 10.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        seen.insert(proxy->getUid());
        return true;
    }
};

TEST(SweepBroadphase, RayIsHandedTheBoxesItCrosses) {
    SweepBroadphase bp;
    int tag = 0;
    btVector3 half(0.5f, 0.5f, 0.5f);
    int ahead = add(bp, {0, 0, 5}, half, false, &tag)->getUid();
    int aside = add(bp, {3, 0, 5}, half, false, &tag)->getUid();
    int beyond = add(bp, {0, 0, 15}, half, false, &tag)->getUid();
    int behind = add(bp, {0, 0, -5}, half, false, &tag)->getUid();
    int below = add(bp, {0, -3, 2}, half, true, &tag)->getUid();
    bp.calculateOverlappingPairs(nullptr);

    RayRecorder ray({0, 0, 0}, {0, 0, 10});
    // The ray ends at z 10, short of the box that starts at 14.5, and begins past the one that
    // ends at -4.5.
    bp.rayTest({0, 0, 0}, {0, 0, 10}, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
    EXPECT_EQ(ray.seen, (std::set<int>{ahead}));

    // A box of half size 2.6 swept along the same line also meets the boxes beside and below it.
    RayRecorder sweep({0, 0, 0}, {0, 0, 10});
    // Reaches 2.6 to the side, where the neighbours begin at 2.5. Along z it covers -2.6 to 12.6,
    // so the boxes beyond and behind stay out.
    bp.rayTest({0, 0, 0}, {0, 0, 10}, sweep, btVector3(-2.6f, -2.6f, -2.6f), btVector3(2.6f, 2.6f, 2.6f));
    EXPECT_EQ(sweep.seen, (std::set<int>{ahead, aside, below}));

    // Runs the other way, which gives a negative inverse and a set sign on z, and is long enough
    // to cross all three boxes on the axis.
    RayRecorder back({0, 0, 20}, {0, 0, -20});
    bp.rayTest({0, 0, 20}, {0, 0, -20}, back, btVector3(0, 0, 0), btVector3(0, 0, 0));
    EXPECT_EQ(back.seen, (std::set<int>{ahead, beyond, behind}));
}

struct BoxRecorder : btBroadphaseAabbCallback {
    std::set<int> seen;
    bool process(const btBroadphaseProxy* proxy) override {
        seen.insert(proxy->getUid());
        return true;
    }
};

TEST(SweepBroadphase, BoxQueryIsHandedTheBoxesItOverlaps) {
    SweepBroadphase bp;
    int tag = 0;
    btVector3 half(0.5f, 0.5f, 0.5f);
    int near = add(bp, {1, 0, 0}, half, false, &tag)->getUid();
    int corner = add(bp, {2.4f, 2.4f, 2.4f}, half, true, &tag)->getUid();
    add(bp, {5, 0, 0}, half, false, &tag);
    BoxRecorder query;
    // No pair update has run here: the query must find boxes as soon as they are created. The
    // corner box starts at 1.9, inside the query's 2.
    bp.aabbTest({-2, -2, -2}, {2, 2, 2}, query);
    EXPECT_EQ(query.seen, (std::set<int>{near, corner}));

    btVector3 lo, hi;
    bp.getBroadphaseAabb(lo, hi);
    // The union of the three boxes: x from the near box's 0.5 to the far box's 5.5, with the top
    // in y and z from the corner box.
    EXPECT_EQ(lo, btVector3(0.5f, -0.5f, -0.5f));
    EXPECT_EQ(hi, btVector3(5.5f, 2.9f, 2.9f));
}

void* countedBulletAlloc(std::size_t size) {
    countAllocation();
    return std::malloc(size);
}
// Must match the malloc in countedBulletAlloc, since Bullet frees through this function while both
// are installed.
void bulletFree(void* p) { std::free(p); }

TEST(SweepBroadphase, WarmPoolAllocatesNothing) {
    SweepBroadphase bp;
    bp.reserve(100);
    const std::size_t capacity = bp.capacity();
    ASSERT_GE(capacity, 100u);
    int tag = 0;
    std::vector<btBroadphaseProxy*> proxies;
    auto fill = [&] {
        // A grid of 10 by 10 with spacing 1 and boxes 1.2 wide, so neighbours overlap by 0.2,
        // diagonal ones too. Every third box is static.
        for (int i = 0; i < 100; ++i)
            proxies.push_back(add(bp, btVector3(static_cast<float>(i % 10), 0, static_cast<float>(i / 10)),
                                  btVector3(0.6f, 0.6f, 0.6f), i % 3 != 0, &tag));
        bp.calculateOverlappingPairs(nullptr);
        // Raises only the bottom of each box, which sends an update through for every proxy while
        // the overlaps stay as they were.
        for (btBroadphaseProxy* p : proxies) bp.setAabb(p, p->m_aabbMin + btVector3(0, 0.1f, 0), p->m_aabbMax, nullptr);
        bp.calculateOverlappingPairs(nullptr);
    };
    auto empty = [&] {
        for (btBroadphaseProxy* p : proxies) bp.destroyProxy(p, nullptr);
        // clear() keeps the vector's storage, so the second fill can push 100 pointers without an
        // allocation of the test's own being counted.
        proxies.clear();
    };
    fill();  // the pair cache grows to what 100 boxes in a grid need
    const int pairs = bp.getOverlappingPairCache()->getNumOverlappingPairs();
    ASSERT_GT(pairs, 100);
    empty();

    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    startCountingAllocations();
    fill();
    // Read before empty(), which takes the pairs away with their proxies.
    const int pairsAgain = bp.getOverlappingPairCache()->getNumOverlappingPairs();
    empty();
    long allocations = stopCountingAllocations();
    // Null brings back Bullet's own functions. The expectations come after the count has stopped,
    // so nothing they allocate is included.
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(pairsAgain, pairs);
    EXPECT_EQ(bp.capacity(), capacity) << "proxies came back from the pool";
    EXPECT_EQ(bp.proxyCount(), 0u);
}

} // namespace
} // namespace rr::test

#pragma once
// The broadphase of PhysicsWorld: finds the collision objects whose bounding boxes overlap. Before
// each tick's narrow phase the boxes are sorted along the axis they spread most on, and one sweep
// along it meets every pair that overlaps there; only pairs with a box that was added or changed
// since the last sweep are looked at further. Pairs live in Bullet's hashed pair cache.
//
// Proxies come from a pool that only grows, and every list keeps its capacity, so objects join and
// leave the world, and start or stop moving, without a heap allocation once the pool is warm.
// (Bullet's tree broadphase allocates tree nodes whenever an object joins the world, and whenever
// a resting object starts moving again.)

#include <cstddef>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

class btHashedOverlappingPairCache;

namespace rr {

class SweepBroadphase : public btBroadphaseInterface {
public:
    SweepBroadphase();
    ~SweepBroadphase() override;
    SweepBroadphase(const SweepBroadphase&) = delete;
    SweepBroadphase& operator=(const SweepBroadphase&) = delete;

    /// Grows the pool so that this many proxies can be live without an allocation.
    void reserve(std::size_t proxies);
    /// Proxies now live.
    std::size_t proxyCount() const { return live_.size() - gaps_; }
    /// Proxies the pool holds, live or free.
    std::size_t capacity() const { return free_.size() + proxyCount(); }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    /// Removes the proxy's pairs (freeing their algorithms through the dispatcher) and returns it to the pool.
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    /// Hands the callback every proxy whose box, grown by the cast box (aabbMin, aabbMax), the ray
    /// crosses within the callback's m_lambda_max.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    /// Adds the pairs that started to overlap and removes those that stopped, since the last call.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override;
    const btOverlappingPairCache* getOverlappingPairCache() const override;
    /// The box around every live proxy; an empty box at the origin when there is none.
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy;
    void grow();
    void sortAlongAxis();
    void closeGaps();

    std::unique_ptr<btHashedOverlappingPairCache> pairs_;
    std::vector<std::unique_ptr<Proxy[]>> blocks_;
    std::vector<Proxy*> free_;
    std::vector<Proxy*> live_;  ///< sorted along axis_ as of the last sweep, new ones at the end;
                                ///< a proxy that left is a null gap until the next sweep
    std::size_t gaps_ = 0;
    int axis_ = 0;
    int lastId_ = 0;
    bool changed_ = false;  ///< a proxy was added or its box changed since the last sweep
};

} // namespace rr

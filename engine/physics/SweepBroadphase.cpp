#include "engine/physics/SweepBroadphase.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btAabbUtil2.h>

namespace rr {

namespace {
constexpr std::size_t kBlock = 64;
/// The sweep axis changes only when another axis spreads this much more, so boxes spread about
/// evenly do not make every sweep sort from scratch.
constexpr btScalar kAxisSwitch = 1.5f;
} // namespace

struct SweepBroadphase::Proxy : btBroadphaseProxy {
    bool moved = false;     ///< added or given another box since the last sweep
    std::size_t index = 0;  ///< its place in live_
};

SweepBroadphase::SweepBroadphase() : pairs_(std::make_unique<btHashedOverlappingPairCache>()) {}

SweepBroadphase::~SweepBroadphase() = default;

void SweepBroadphase::grow() {
    blocks_.push_back(std::unique_ptr<Proxy[]>(new Proxy[kBlock]));
    const std::size_t total = blocks_.size() * kBlock;
    free_.reserve(total);
    live_.reserve(total);
    Proxy* block = blocks_.back().get();
    for (std::size_t i = kBlock; i-- > 0;) free_.push_back(&block[i]);
}

void SweepBroadphase::reserve(std::size_t proxies) {
    while (blocks_.size() * kBlock < proxies) grow();
}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
    if (free_.empty()) grow();
    Proxy* p = free_.back();
    free_.pop_back();
    static_cast<btBroadphaseProxy&>(*p) =
        btBroadphaseProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    p->m_uniqueId = ++lastId_;
    p->moved = true;
    if (live_.size() == live_.capacity()) closeGaps();  // gaps must not make the list grow
    p->index = live_.size();
    live_.push_back(p);
    changed_ = true;
    return p;
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    pairs_->removeOverlappingPairsContainingProxy(p, dispatcher);
    if (p->index >= live_.size() || live_[p->index] != p) return;
    // A gap keeps the others sorted without moving them; the next sweep closes the gaps.
    live_[p->index] = nullptr;
    ++gaps_;
    while (!live_.empty() && !live_.back()) {
        live_.pop_back();
        --gaps_;
    }
    p->m_clientObject = nullptr;
    p->moved = false;
    free_.push_back(p);
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
    auto* p = static_cast<Proxy*>(proxy);
    if (p->m_aabbMin == aabbMin && p->m_aabbMax == aabbMax) return;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->moved = true;
    changed_ = true;
}

void SweepBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SweepBroadphase::rayTest(const btVector3& rayFrom, const btVector3&, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    for (Proxy* p : live_) {
        if (!p) continue;
        const btVector3 bounds[2] = {p->m_aabbMin - aabbMax, p->m_aabbMax - aabbMin};
        btScalar enter = 0;
        if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0,
                       callback.m_lambda_max))
            callback.process(p);
    }
}

void SweepBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    for (Proxy* p : live_)
        if (p && TestAabbAgainstAabb2(aabbMin, aabbMax, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
}

void SweepBroadphase::closeGaps() {
    if (gaps_ == 0) return;
    std::erase(live_, nullptr);
    gaps_ = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->index = i;
}

void SweepBroadphase::sortAlongAxis() {
    if (live_.empty()) return;
    // The axis along which the box centres spread most keeps the fewest boxes overlapping on it.
    btVector3 sum(0, 0, 0), sumSq(0, 0, 0);
    for (const Proxy* p : live_) {
        btVector3 c = (p->m_aabbMin + p->m_aabbMax) * 0.5f;
        sum += c;
        sumSq += c * c;
    }
    const btScalar n = static_cast<btScalar>(live_.size());
    btVector3 spread = sumSq / n - (sum / n) * (sum / n);
    int widest = spread.maxAxis();
    if (spread[widest] > kAxisSwitch * spread[axis_]) axis_ = widest;

    // Insertion sort: boxes move little between ticks, so the list is nearly sorted already. It
    // stays well defined for any values, unlike std::sort given a NaN.
    const int a = axis_;
    auto before = [a](const Proxy* x, const Proxy* y) {
        return x->m_aabbMin[a] < y->m_aabbMin[a] ||
               (x->m_aabbMin[a] == y->m_aabbMin[a] && x->m_uniqueId < y->m_uniqueId);
    };
    for (std::size_t i = 1; i < live_.size(); ++i) {
        Proxy* p = live_[i];
        std::size_t j = i;
        for (; j > 0 && before(p, live_[j - 1]); --j) live_[j] = live_[j - 1];
        live_[j] = p;
    }
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->index = i;
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    closeGaps();
    if (!changed_) return;
    changed_ = false;
    sortAlongAxis();

    const int a = axis_, b = (axis_ + 1) % 3, c = (axis_ + 2) % 3;
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Proxy* p = live_[i];
        const btScalar end = p->m_aabbMax[a];
        for (std::size_t j = i + 1; j < n && !(live_[j]->m_aabbMin[a] > end); ++j) {
            Proxy* q = live_[j];
            // Two boxes that kept their places were looked at when the later of them last moved.
            if (!p->moved && !q->moved) continue;
            if (p->m_aabbMin[b] > q->m_aabbMax[b] || q->m_aabbMin[b] > p->m_aabbMax[b]) continue;
            if (p->m_aabbMin[c] > q->m_aabbMax[c] || q->m_aabbMin[c] > p->m_aabbMax[c]) continue;
            pairs_->addOverlappingPair(p, q);  // filters by group and mask, keeps a pair it has
        }
    }

    struct Apart : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            auto* p = static_cast<Proxy*>(pair.m_pProxy0);
            auto* q = static_cast<Proxy*>(pair.m_pProxy1);
            return (p->moved || q->moved) && !TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax);
        }
    } apart;
    pairs_->processAllOverlappingPairs(&apart, dispatcher);

    for (Proxy* p : live_)
        if (p) p->moved = false;
}

btOverlappingPairCache* SweepBroadphase::getOverlappingPairCache() { return pairs_.get(); }

const btOverlappingPairCache* SweepBroadphase::getOverlappingPairCache() const { return pairs_.get(); }

void SweepBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    if (proxyCount() == 0) {
        aabbMin = aabbMax = btVector3(0, 0, 0);
        return;
    }
    aabbMin = live_.back()->m_aabbMin;  // the last is never a gap
    aabbMax = live_.back()->m_aabbMax;
    for (const Proxy* p : live_) {
        if (!p) continue;
        aabbMin.setMin(p->m_aabbMin);
        aabbMax.setMax(p->m_aabbMax);
    }
}

} // namespace rr

/*
 * Turns Bullet's contact manifolds into a list of pairs that began touching. Each update() gathers
 * the touching pairs into now_, sorts them by key and drops repeats, then reports those whose key
 * is not in previous_. The new keys become previous_ for the next call, so a pair has to be apart
 * for one scan before it is reported again.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BodyLink.h"

namespace rr {

void ContactTracker::reserve(std::size_t pairs) {
    now_.reserve(pairs);
    previous_.reserve(pairs);
    current_.reserve(pairs);
}

void ContactTracker::clear() {
    now_.clear();
    previous_.clear();
    current_.clear();
}

void ContactTracker::update(btDispatcher& dispatcher, std::vector<ContactBegin>& begun) {
    now_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A point the solver pushed on counts even with a gap left: a fast body shoving another
        // along can keep one open on every tick of the shove.
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            touching = point.getDistance() < kTouchDistance || point.getAppliedImpulse() > 0;
        }
        if (!touching) continue;
        const auto* la = static_cast<const BodyLink*>(m->getBody0()->getUserPointer());
        const auto* lb = static_cast<const BodyLink*>(m->getBody1()->getUserPointer());
        if (!la || !lb || !la->object || !lb->object || la->object == lb->object) continue;
        if (la->id > lb->id) std::swap(la, lb);
        // The smaller id goes in the high half, so ids 7 and 3 give the same key, (3 << 32) | 7,
        // whichever body Bullet lists first.
        std::uint64_t key = (std::uint64_t{la->id} << 32) | lb->id;
        now_.push_back(Touch{key, la->object, lb->object, la->trigger || lb->trigger});
    }
    std::sort(now_.begin(), now_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    now_.erase(std::unique(now_.begin(), now_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
               now_.end());

    current_.clear();
    for (const Touch& t : now_) {
        current_.push_back(t.key);
        // The search needs previous_ sorted; it is, because current_ is filled in the order of the
        // sorted now_ and then swapped in.
        if (std::binary_search(previous_.begin(), previous_.end(), t.key)) continue;
        begun.push_back(ContactBegin{&t.a->engine(), t.a, t.b, t.a->handle(), t.b->handle(), t.trigger});
    }
    // Swapping keeps the storage of both lists for later ticks.
    previous_.swap(current_);
}

} // namespace rr

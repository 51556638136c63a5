#pragma once
// Bodies and static colliders keep their Bullet objects while out of the world; on joining again
// the object is constructed anew in its own memory, so it starts exactly as a fresh one would
// (pose, velocities, forces, sleep timer, activation state, flags) without an allocation.

#include <new>
#include <utility>

namespace rr {

/// Ends `object` and constructs a T from args in its place. The object must be exactly a T, not
/// a subobject, and nothing may use it while it is renewed (it must be out of every world).
template <class T, class... Args>
void renew(T& object, Args&&... args) {
    object.~T();
    ::new (static_cast<void*>(&object)) T(std::forward<Args>(args)...);
}

} // namespace rr

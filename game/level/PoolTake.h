#pragma once
// The rule every object pool of the tower follows: a request takes the first inactive pooled
// object, in pool order; when all are in use one more is made from the template, deactivated and
// kept, so a pool grows by one object per shortfall and never shrinks.

#include <cstddef>
#include <string>
#include <vector>

namespace rr {

class Engine;
class SceneObject;
struct ObjectHandle;

/// The first inactive object of `pool`, or a new inactive one from `templateName` appended to it;
/// null only when the template cannot be made. A pooled object that has been destroyed is passed over. The search starts at `searchFrom`, which the
/// caller knows to be in use before it, and moves past the object taken: a batch of takes with
/// nothing released in between (one level setup) costs one pass over the pool, not one a take.
SceneObject* takeFromPool(Engine& engine, std::vector<ObjectHandle>& pool, const std::string& templateName,
                          std::size_t& searchFrom);

/// Appends `count` new inactive objects from `templateName` to `pool`; stops early when the
/// template cannot be made.
void growPool(Engine& engine, std::vector<ObjectHandle>& pool, const std::string& templateName, int count);

} // namespace rr

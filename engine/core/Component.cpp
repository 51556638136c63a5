/*
 * Reaches transform and engine through owner_, so the component must already be attached to an
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace rr {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The refresh reads enabled_, so the new value is stored first.
    owner_->engine().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy() && !owner_->destroyPending();
}

} // namespace rr

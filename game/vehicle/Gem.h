#pragma once
// A gem on the tower or on a bonus floor: the car body ("Character") collects it by driving
// through its trigger. Its renderer being on is the gem's state: on means there to be collected.

#include "engine/core/Behaviour.h"

namespace rr {

class MeshRenderer;

class Gem : public Behaviour {
public:
    /// Hides the gem (renderer off); nothing calls it.
    void Initialize();
    /// Shows the gem again (renderer on); the bonus gem pool's reset calls it.
    void SetEnable();
    /// The car body entering a shown gem: one more "GET_GEM" (saved at once), the gem hidden,
    /// its sparkle and the controller's gem sound. Anything else passes through.
    void onTriggerEnter(SceneObject& other) override;

private:
    MeshRenderer* renderer() const;
};

} // namespace rr

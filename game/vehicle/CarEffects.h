#pragma once
// The effects on the car body: two holders, one for the normal cars and one for the others, each
// with the sparkles of a speed buff and the jump effects shown in turn, one per jump.

#include <array>

namespace rr {

class SceneObject;

/// Jump effects under each holder.
inline constexpr int kJumpEffectCount = 16;

struct CarEffectParts {
    SceneObject* holder = nullptr;                        ///< shown for the cars it serves
    SceneObject* buff = nullptr;                          ///< sparkles while a speed buff lasts
    std::array<SceneObject*, kJumpEffectCount> jumps{};   ///< shown in turn, one per jump
};

} // namespace rr

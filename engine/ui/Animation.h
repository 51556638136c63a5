#pragma once
// Named clips that move a widget: keyframes of its offset, scale and alpha over time, blended
// linearly, advanced by game time in onUpdate. One clip plays at a time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

namespace rr::ui {

struct AnimationKey {
    float time = 0;         ///< seconds from the clip start
    Vec2 offset{0, 0};      ///< canvas units added to the layout position
    Vec2 scale{1, 1};
    float alpha = 1;
};

enum class AlphaTarget {
    Group,     ///< the widget's group alpha, which multiplies every graphic below it
    Graphics,  ///< the colour alpha of every graphic on the widget and below (fades things in from 0)
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationKey> keys;  ///< in time order
    bool loop = false;
    AlphaTarget alphaTarget = AlphaTarget::Group;

    /// Time of the last key (0 without keys).
    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

class Animation : public Behaviour {
public:
    /// Played when the behaviour starts, if not empty.
    std::string playOnStart;

    /// Adds a clip, replacing one of the same name. Keys out of time order are sorted.
    void addClip(AnimationClip clip);
    bool hasClip(std::string_view name) const;

    /// Starts a clip from its beginning (its first key applies at once). False, with a log line,
    /// when there is no such clip or the object has no RectTransform.
    bool play(std::string_view name);
    /// Stops where it is; the widget keeps the last applied pose.
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(std::string_view name) const;
    /// Seconds into the clip that is playing (0 when none).
    float time() const { return time_; }

    void onStart() override;
    void onUpdate() override;

private:
    void apply(const AnimationClip& clip, float t);
    std::vector<AnimationClip> clips_;
    int playing_ = -1;
    float time_ = 0;
    std::uint64_t startFrame_ = 0;
};

} // namespace rr::ui

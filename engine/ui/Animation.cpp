/*
 * Plays keyframe clips on the object's RectTransform. play() picks a clip and applies its pose at
 * time 0; onUpdate() then adds each frame's time, wraps or ends the clip, and apply() writes the
 * pose that sample() blends. playing_ is an index into clips_, -1 when idle, and clips are never
 * removed, so it stays valid as clips are added or replaced. addClip() sorts the keys, which
 * sample() and length() depend on.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rr::ui {
namespace {

// Keys must be sorted and not empty. Keys at 1 s and 3 s with offset x 10 and 30 give u = 0.25 and
// x = 15 at 1.5 s. Where two keys between the ends share a time, the later one holds from that
// time on, which makes a jump.
AnimationKey sample(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const AnimationKey& k) { return time < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    AnimationKey k;
    k.time = t;
    k.offset = a.offset + (b.offset - a.offset) * u;
    k.scale = a.scale + (b.scale - a.scale) * u;
    k.alpha = a.alpha + (b.alpha - a.alpha) * u;
    return k;
}

// Overwrites color.a instead of multiplying it, so different alphas set earlier on single graphics
// are lost.
void setGraphicsAlpha(SceneObject& o, float alpha) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = alpha;
    for (int i = 0, n = o.childCount(); i < n; ++i)
        if (SceneObject* child = o.child(i)) setGraphicsAlpha(*child, alpha);
}

} // namespace

void Animation::addClip(AnimationClip clip) {
    std::stable_sort(clip.keys.begin(), clip.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    for (auto& c : clips_)
        if (c.name == clip.name) {
            // Replaced in place: if this clip is playing, it goes on from the same time_ with the
            // new keys.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

bool Animation::hasClip(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const AnimationClip& c) { return c.name == name; });
}

bool Animation::play(std::string_view name) {
    int index = -1;
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) index = static_cast<int>(i);
    // Either failure below leaves a clip that was already playing untouched.
    if (index < 0) {
        engine().log().write("UI", "no animation clip '" + std::string(name) + "' on " + object().name());
        return false;
    }
    if (!object().getComponent<RectTransform>()) {
        engine().log().write("UI", "animation on " + object().name() + " needs a RectTransform");
        return false;
    }
    playing_ = index;
    time_ = 0;
    startFrame_ = engine().frameCount();
    apply(clips_[static_cast<std::size_t>(index)], 0);
    return true;
}

void Animation::stop() {
    playing_ = -1;
    time_ = 0;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::onStart() {
    if (!playOnStart.empty() && !isPlaying()) play(playOnStart);
}

void Animation::onUpdate() {
    // A clip started during this frame begins moving in the next one, whichever runs first.
    if (playing_ < 0 || startFrame_ == engine().frameCount()) return;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
    time_ += static_cast<float>(engine().deltaTime());
    const float length = clip.length();
    // A 2 s loop at 2.15 s goes on at 0.15 s. A loop of length 0 takes the other branch and ends,
    // which keeps a zero divisor out of fmod.
    if (clip.loop && length > 0) {
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        time_ = length;
        apply(clip, length);
        playing_ = -1;
        return;
    }
    apply(clip, time_);
}

void Animation::apply(const AnimationClip& clip, float t) {
    if (clip.keys.empty()) return;
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const AnimationKey k = sample(clip.keys, t);
    rt->offset = k.offset;
    rt->scale = k.scale;
    if (clip.alphaTarget == AlphaTarget::Group)
        rt->alpha = k.alpha;
    else
        setGraphicsAlpha(object(), k.alpha);
}

} // namespace rr::ui

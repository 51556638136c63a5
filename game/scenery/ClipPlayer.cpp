/*
 * Copies frames of a shared clip into one target picture, driven by the per-frame update. A
 * prepare request is only noted; the next update fulfils it by showing frame 0, and play does
 * nothing before that. While playing, elapsed time selects the frame, and pixels are copied only
 * when the selection changes.
 */
#include "game/scenery/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/BackgroundJobs.h"
#include "engine/core/Engine.h"

namespace rr {

void ClipPlayer::prepare() {
    if (!prepared_ && clip && !clip->frames.empty()) preparing_ = true;
}

void ClipPlayer::play() {
    if (prepared_) playing_ = true;
}

void ClipPlayer::stop() {
    playing_ = false;
    time_ = 0;
    if (prepared_) show(0);
}

void ClipPlayer::show(int frame) {
    const Image& src = clip->frames[static_cast<std::size_t>(frame)];
    settlePixels(src);
    frame_ = frame;
    if (target_.width != src.width || target_.height != src.height) {
        target_ = Image(src.width, src.height);
    }
    if (src.rgba.size() == target_.rgba.size()) std::copy(src.rgba.begin(), src.rgba.end(), target_.rgba.begin());
    // The target stays the same object, so the raised version marks its pixels as changed.
    ++target_.version;
}

void ClipPlayer::onUpdate() {
    if (!clip || clip->frames.empty()) return;
    if (preparing_) {
        preparing_ = false;
        prepared_ = true;
        show(0);
        return;
    }
    if (!playing_) return;
    time_ += engine().deltaTime();
    const int count = static_cast<int>(clip->frames.size());
    // At 12 frames per second, 2.5 s gives 30, which in a clip of 8 frames shows frame 6. The
    // lower bound on the rate keeps the index from going negative.
    const int next = static_cast<int>(std::floor(time_ * std::max(clip->frameRate, 0.01f))) % count;
    if (next != frame_) show(next);
}

} // namespace rr

/*
 * Runs the panel's clip start as one named routine; each start stops the previous one first, so
 * repeated presses do not leave two waiting.
 */
#include "game/scenery/CrossCode.h"

#include "engine/ui/Image.h"

namespace rr {

void CrossCode::startVideo() {
    stopRoutine("playVideo");
    startRoutine("playVideo", playVideo());
}

void CrossCode::stopVideo() {
    // The routine is stopped before the player, so a pending wait cannot start the clip again
    // afterwards.
    stopRoutine("playVideo");
    if (video) video->stop();
}

Routine CrossCode::playVideo() {
    if (!video) co_return;
    video->prepare();
    if (!video->isPrepared()) co_await seconds(1);
    if (raw) raw->texture = &video->texture();
    video->play();
}

} // namespace rr

#pragma once
// The promotional panel: its buttons start and stop a short clip shown on the panel's screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/scenery/ClipPlayer.h"

namespace rr {

namespace ui {
class RawImage;
} // namespace ui

class CrossCode : public Behaviour {
public:
    ui::RawImage* raw = nullptr;  ///< scene: the screen that shows the clip
    ClipPlayer* video = nullptr;  ///< scene: the player

    /// Prepares the player (waiting 1 s once if it is not ready yet), shows it on the screen, plays.
    void startVideo();
    /// Stops the start routine and the playback.
    void stopVideo();

private:
    Routine playVideo();
};

} // namespace rr

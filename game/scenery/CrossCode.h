#pragma once
// The promotional panel: its buttons start and stop a short clip shown on the panel's screen.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/scenery/ClipPlayer.h"

namespace rr {

namespace ui {
class RawImage;
class Text;
} // namespace ui

class CrossCode : public Behaviour {
public:
    // Named by the game's rules and kept, though nothing reads them: videoClip, NameText.

    std::vector<std::shared_ptr<const VideoClip>> videoClip;  ///< scene
    ui::RawImage* raw = nullptr;                              ///< scene: the screen that shows the clip
    ClipPlayer* video = nullptr;                              ///< scene: the player
    ui::Text* NameText = nullptr;                             ///< scene

    /// Prepares the player (waiting 1 s once if it is not ready yet), shows it on the screen, plays.
    void startVideo();
    /// Stops the start routine and the playback.
    void stopVideo();

private:
    Routine playVideo();
};

} // namespace rr

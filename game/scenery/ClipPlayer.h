#pragma once
// Plays a short clip of pictures into one target picture, which a raw image on the screen shows:
// prepare (ready on the next frame), play (loops), stop. The target keeps its size, so a playing
// frame only copies pixels.

#include <memory>
#include <vector>

#include "engine/base/Image.h"
#include "engine/core/Behaviour.h"

namespace rr {

struct VideoClip {
    std::vector<Image> frames;  ///< all the same size
    float frameRate = 12;       ///< frames per second
};

class ClipPlayer : public Behaviour {
public:
    std::shared_ptr<const VideoClip> clip;  ///< scene: what plays

    /// Starts getting ready; isPrepared() turns true on the next frame (at once with no clip: never).
    void prepare();
    bool isPrepared() const { return prepared_; }
    /// Plays from the current frame, looping; ignored until prepared.
    void play();
    /// Stops and goes back to the first frame.
    void stop();
    bool isPlaying() const { return playing_; }
    /// The picture showing the current frame (empty until prepared).
    const Image& texture() const { return target_; }
    int frameIndex() const { return frame_; }

    void onUpdate() override;

private:
    void show(int frame);

    Image target_;
    bool preparing_ = false, prepared_ = false, playing_ = false;
    double time_ = 0;
    int frame_ = 0;
};

} // namespace rr

#pragma once
// A short notice above the game while progress cannot be saved: shown once for each cause the save
// status reports (a locked save, a read-only folder, a full disk, storage the browser refuses), and
// taken away as soon as saving works again. A save that was moved aside at the start is told once
// too. Every notice stays at least a few seconds, so a short trouble is still readable.

#include <string>

#include "engine/core/SceneObject.h"

namespace rr {

class KeyValueStore;
class ServiceOverlay;

class SaveNotice {
public:
    static constexpr const char* kText = "Progress can't be saved right now";
    static constexpr const char* kSetAsideText = "Your save could not be read and was set aside";
    /// The least time a notice shows, in seconds of game time.
    static constexpr double kLeastShown = 4.0;

    SaveNotice(ServiceOverlay& overlay, KeyValueStore& store);

    /// Once a frame, `dt` in seconds: takes in the store's news and shows or hides the notice.
    void tick(double dt);
    /// The notice's text while it shows, else "".
    std::string shownText() const;

private:
    void show(const char* text);

    ServiceOverlay& overlay_;
    KeyValueStore& store_;
    ObjectHandle notice_{};
    double shownFor_ = 0;
};

} // namespace rr

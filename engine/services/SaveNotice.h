#pragma once
// A short notice above the game while progress cannot be saved: shown once for each cause the save
// status reports (a locked save, a read-only folder, a full disk, storage the browser refuses), and
// taken away as soon as saving works again.

#include <string>

#include "engine/core/SceneObject.h"

namespace rr {

class KeyValueStore;
class ServiceOverlay;

class SaveNotice {
public:
    static constexpr const char* kText = "Progress can't be saved right now";

    SaveNotice(ServiceOverlay& overlay, KeyValueStore& store);

    /// Once a frame: takes in the store's news and shows or hides the notice.
    void tick();
    /// The notice's text while it shows, else "".
    std::string shownText() const;

private:
    ServiceOverlay& overlay_;
    KeyValueStore& store_;
    ObjectHandle notice_{};
};

} // namespace rr

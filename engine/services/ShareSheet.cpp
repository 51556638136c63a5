/*
 * Passes a shared text to the first place that takes it and shows a toast naming the outcome.
 * share tries the clipboard, then the file, then leaves the text in memory, and starts the
 * countdown that tick runs down to hide the toast. The toast is built on first use and reused
 * through a handle, since the overlay's canvas can vanish between shares.
 */
#include "engine/services/ShareSheet.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/core/Engine.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {
constexpr Color kToastFace{0.1f, 0.1f, 0.12f, 0.88f};
}

LocalShareSheet::LocalShareSheet(ServiceOverlay& overlay, std::filesystem::path fallbackFile, Log& log)
    : overlay_(overlay), file_(std::move(fallbackFile)), log_(log) {}

LocalShareSheet::~LocalShareSheet() = default;

void LocalShareSheet::share(const std::string& text) {
    // Remembered before anything can fail, so lastText is right whatever becomes of the clipboard
    // or file.
    last_ = text;
    std::string where;
    // A clipboard that answers false falls through to the file, just as having none does.
    if (clipboard_ && clipboard_(text)) {
        where = "Copied to the clipboard";
    } else if (!file_.empty()) {
        // Never waits on a FIFO or device at the path, and a failed write keeps the last text whole.
        std::string error;
        if (replaceRegularFile(file_, text + '\n', error)) {
            where = "Saved to " + file_.filename().string();
        } else {
            log_.write("SHARE", error + "; the text is kept in memory only");
            where = "Could not save to " + file_.filename().string();
        }
    } else {
        where = "Copied";
    }

    SceneObject* toast = overlay_.engine().resolve(toast_);
    // Hiding keeps the object, so it is rebuilt only when it is gone or about to go.
    if (!toast || toast->destroyPending()) {
        toast = overlay_.node(overlay_.root(), "Toast", {0.5f, 1}, {0, -260}, {900, 120});
        toast->addComponent<ui::Image>()->color = kToastFace;
        overlay_.label(toast, "Text", "", {0.5f, 0.5f}, {0, 0}, {860, 100}, 44);
        toast_ = toast->handle();
    }
    // The label is the toast's first child because it is the only one added above; toastText
    // relies on the same position.
    if (auto* t = toast->child(0)->getComponent<ui::Text>()) t->setText(where);
    toast->setActive(true);
    // Restarts the full time: a second share 1.5 seconds after the first keeps the toast up until
    // 3.5 seconds.
    toastLeft_ = kToastSeconds;
}

std::string LocalShareSheet::toastText() const {
    SceneObject* toast = overlay_.engine().resolve(toast_);
    if (!toast || !toast->activeSelf() || toast->destroyPending()) return {};
    auto* t = toast->child(0)->getComponent<ui::Text>();
    return t ? t->text() : std::string();
}

void LocalShareSheet::tick(double dt) {
    // At zero or below the toast was already hidden or never shown, so idle frames stop here.
    if (toastLeft_ <= 0) return;
    toastLeft_ -= dt;
    if (toastLeft_ > 0) return;
    if (SceneObject* toast = overlay_.engine().resolve(toast_)) toast->setActive(false);
}

} // namespace rr

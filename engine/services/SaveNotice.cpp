/*
 * Polls the store each frame and turns the causes its save status hands out into one notice on the
 * services' canvas. tick() shows a new cause first, and only in frames without one does it age the
 * notice and hide it. The object is kept by handle and reused, so it is built again only once it
 * is gone.
 */
#include "engine/services/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rr {

namespace {
constexpr Color kNoticeFace{0.1f, 0.1f, 0.12f, 0.88f};
}

SaveNotice::SaveNotice(ServiceOverlay& overlay, KeyValueStore& store) : overlay_(overlay), store_(store) {}

void SaveNotice::tick(double dt) {
    store_.poll();
    SaveStatus& status = store_.status();
    if (const std::optional<SaveStatus::Cause> untold = status.takeUntold()) {
        show(*untold == SaveStatus::Cause::SetAside ? kSetAsideText : kText);
        return;
    }
    SceneObject* notice = overlay_.engine().resolve(notice_);
    if (!notice || !notice->activeSelf()) return;
    shownFor_ += dt;
    // Both must hold: with saving back after 1 s the notice still stays until 4 s, and while any
    // cause fails it stays longer.
    if (shownFor_ >= kLeastShown && !status.anyFailing()) notice->setActive(false);
}

void SaveNotice::show(const char* text) {
    SceneObject* notice = overlay_.engine().resolve(notice_);
    // An object awaiting destruction can still resolve, so it counts as gone here.
    if (!notice || notice->destroyPending()) {
        notice = overlay_.node(overlay_.root(), "SaveNotice", {0.5f, 1}, {0, -420}, {900, 110});
        notice->addComponent<ui::Image>()->color = kNoticeFace;
        // The label must stay the first child, since show() and shownText() find it as child(0).
        overlay_.label(notice, "Text", text, {0.5f, 0.5f}, {0, 0}, {860, 90}, 40);
        notice_ = notice->handle();
    } else if (auto* label = notice->child(0) ? notice->child(0)->getComponent<ui::Text>() : nullptr) {
        label->setText(text);
    }
    notice->setActive(true);
    shownFor_ = 0;
}

std::string SaveNotice::shownText() const {
    SceneObject* notice = overlay_.engine().resolve(notice_);
    if (!notice || !notice->activeSelf() || notice->destroyPending()) return {};
    auto* text = notice->child(0) ? notice->child(0)->getComponent<ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

} // namespace rr

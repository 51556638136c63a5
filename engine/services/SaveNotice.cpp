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

void SaveNotice::tick() {
    store_.poll();
    SaveStatus& status = store_.status();
    SceneObject* notice = overlay_.engine().resolve(notice_);
    if (!status.anyFailing()) {
        if (notice && notice->activeSelf()) notice->setActive(false);
        return;
    }
    if (!status.takeUntold()) return;
    if (!notice || notice->destroyPending()) {
        notice = overlay_.node(overlay_.root(), "SaveNotice", {0.5f, 1}, {0, -420}, {900, 110});
        notice->addComponent<ui::Image>()->color = kNoticeFace;
        overlay_.label(notice, "Text", kText, {0.5f, 0.5f}, {0, 0}, {860, 90}, 40);
        notice_ = notice->handle();
    }
    notice->setActive(true);
}

std::string SaveNotice::shownText() const {
    SceneObject* notice = overlay_.engine().resolve(notice_);
    if (!notice || !notice->activeSelf() || notice->destroyPending()) return {};
    auto* text = notice->child(0) ? notice->child(0)->getComponent<ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

} // namespace rr

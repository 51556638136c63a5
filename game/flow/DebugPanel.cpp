/*
 * Turns what is typed or pressed on the debug panel into changes of the store and of the game
 * controller's test fields, then has the controller build the stage again where the level is
 * affected. A pattern test takes two entries: groupEntered opens the pattern field, and
 * patternEntered reads both fields and starts the test. endPatternTest undoes both.
 */
#include "game/flow/DebugPanel.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"

namespace rr {

namespace {

constexpr int kMaxGroup = 13;

// A missing field and a text that is no number both come back as nullopt, so callers need one
// check.
std::optional<int> fieldNumber(const ui::InputField* f) { return f ? parseInt(f->text()) : std::nullopt; }

void empty(ui::InputField* f) {
    if (f) f->setText("");
}

} // namespace

void DebugPanel::noteShownAtStart() {
    // The flag is only ever raised, so hiding the panel later does not change it.
    if (SceneObject* panel = game_.engine().resolve(parts.panel); panel && panel->activeSelf()) shownAtStart_ = true;
}

bool DebugPanel::reviveTestOn() const {
    const ui::Toggle* toggle = game_.engine().resolve(parts.reviveTest);
    return toggle && toggle->isOn();
}

void DebugPanel::showFloor(int group, int pattern) const {
    ui::Text* text = game_.engine().resolve(parts.floorLabel);
    if (!text) return;
    // Two ints of at most 11 characters each, the separator and the end mark fit in 32 bytes.
    char buffer[32];
    int len = std::snprintf(buffer, sizeof buffer, "%d - %d", group, pattern);
    text->setText(std::string_view(buffer, static_cast<std::size_t>(len > 0 ? len : 0)));
}

void DebugPanel::endPatternTest() {
    Engine& e = game_.engine();
    empty(e.resolve(parts.groupField));
    if (ui::InputField* f = e.resolve(parts.patternField)) f->object().setActive(false);
    game_.m_isTestingLevel = game_.m_isTestingSecondAlso = game_.m_isTestingCertainLevel = false;
    game_.setUpStageAgain();
}

void DebugPanel::levelEntered() {
    ui::InputField* f = game_.engine().resolve(parts.levelField);
    std::optional<int> n = fieldNumber(f);
    const int rows = static_cast<int>(game_.tower().stagePatterns().size());
    // The number is already read, so the field empties for rejected input as well.
    empty(f);
    if (!n || *n < 0 || *n >= rows) return;
    if (auto* s = game_.engine().service<KeyValueStore>()) s->setInt(Values::stage, *n);
    game_.setUpStageAgain();
}

void DebugPanel::groupEntered() {
    Engine& e = game_.engine();
    std::optional<int> d = fieldNumber(e.resolve(parts.groupField));
    if (d && *d >= 0 && *d <= kMaxGroup) {
        if (ui::InputField* f = e.resolve(parts.patternField)) f->object().setActive(true);
        return;
    }
    endPatternTest();
}

void DebugPanel::patternEntered() {
    Engine& e = game_.engine();
    std::optional<int> d = fieldNumber(e.resolve(parts.groupField));
    if (!d) {
        endPatternTest();
        return;
    }
    ui::InputField* patternField = e.resolve(parts.patternField);
    std::optional<int> k = fieldNumber(patternField);
    const auto& groups = game_.m_obstaclePatternGroups;
    const bool groupExists = *d >= 0 && *d < static_cast<int>(groups.size());
    // A group missing from the loaded list counts as having 0 patterns, so each index typed for it
    // is refused below.
    const int patterns = groupExists ? static_cast<int>(groups[static_cast<std::size_t>(*d)].ObstaclePatterns.size()) : 0;
    if (!k || *k < 0 || *k >= patterns) {
        empty(patternField);
        return;
    }
    // The three flags rise together here and fall together in endPatternTest; they and the two
    // indices must be set before the rebuild.
    game_.m_isTestingLevel = game_.m_isTestingSecondAlso = game_.m_isTestingCertainLevel = true;
    game_.m_testingLevelIndex = *k;
    game_.m_testingLevelDifficulty = *d;
    game_.setUpStageAgain();
}

void DebugPanel::addGems() {
    if (auto* s = game_.engine().service<KeyValueStore>()) s->addInt(Values::gem, 100);
    game_.UpdateGemUI();
}

void DebugPanel::resetSave() {
    if (auto* s = game_.engine().service<KeyValueStore>()) s->deleteAll();
    game_.UpdateGemUI();
}

} // namespace rr

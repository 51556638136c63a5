// The game scene's debug panel: a stage to build, a single obstacle pattern to test, free gems and
// a reset of the save.

#include <optional>

#include "engine/base/DecimalText.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "game/flow/GameController.h"
#include "game/names/Values.h"
#include "game/vehicle/CharacterControl.h"

namespace rr {

namespace {

constexpr int kMaxDifficulty = 13;
constexpr int kLevelField = 0, kDifficultyField = 2, kIndexField = 3;

SceneObject* debugChild(SceneObject* panel, int i) { return panel ? panel->child(i) : nullptr; }

ui::InputField* field(SceneObject* panel, int i) {
    SceneObject* o = debugChild(panel, i);
    return o ? o->getComponent<ui::InputField>() : nullptr;
}

std::optional<int> fieldNumber(ui::InputField* f) { return f ? parseInt(f->text()) : std::nullopt; }

void empty(ui::InputField* f) {
    if (f) f->setText("");
}

} // namespace

void GameController::rebuildForDebug() {
    m_isRevived = false;
    InitializeGame();
    if (CharacterControl* c = car()) c->InitializeCharacter();
}

void GameController::resetTestingMode() {
    SceneObject* panel = canvasChild(CanvasChild::Debug);
    empty(field(panel, kDifficultyField));
    if (SceneObject* index = debugChild(panel, kIndexField)) index->setActive(false);
    m_isTestingLevel = m_isTestingSecondAlso = m_isTestingCertainLevel = false;
    rebuildForDebug();
}

void GameController::DebugLevelInputEndEdit() {
    ui::InputField* f = field(canvasChild(CanvasChild::Debug), kLevelField);
    std::optional<int> n = fieldNumber(f);
    const int rows = static_cast<int>(m_stagePatterns.size());
    empty(f);
    if (!n || *n < 0 || *n >= rows) return;
    if (KeyValueStore* s = store()) s->setInt(Values::stage, *n);
    rebuildForDebug();
}

void GameController::DebugPatternDiffInputEnd() {
    SceneObject* panel = canvasChild(CanvasChild::Debug);
    std::optional<int> d = fieldNumber(field(panel, kDifficultyField));
    if (d && *d >= 0 && *d <= kMaxDifficulty) {
        if (SceneObject* index = debugChild(panel, kIndexField)) index->setActive(true);
        return;
    }
    resetTestingMode();
}

void GameController::DebugPatternIndexInputEnd() {
    SceneObject* panel = canvasChild(CanvasChild::Debug);
    std::optional<int> d = fieldNumber(field(panel, kDifficultyField));
    if (!d) {
        resetTestingMode();
        return;
    }
    ui::InputField* indexField = field(panel, kIndexField);
    std::optional<int> k = fieldNumber(indexField);
    const bool groupExists = *d >= 0 && *d < static_cast<int>(m_obstaclePatternGroups.size());
    const int patterns = groupExists ? static_cast<int>(m_obstaclePatternGroups[static_cast<std::size_t>(*d)].ObstaclePatterns.size()) : 0;
    if (!k || *k < 0 || *k >= patterns) {
        empty(indexField);
        return;
    }
    m_isTestingLevel = m_isTestingSecondAlso = m_isTestingCertainLevel = true;
    m_testingLevelIndex = *k;
    m_testingLevelDifficulty = *d;
    rebuildForDebug();
}

void GameController::DebugGetMoneyClick() {
    if (KeyValueStore* s = store()) s->addInt(Values::gem, 100);
    UpdateGemUI();
}

void GameController::DebugReset() {
    if (KeyValueStore* s = store()) s->deleteAll();
    UpdateGemUI();
}

} // namespace rr

#pragma once
// The game scene's debug panel: a stage to build, a single obstacle pattern to test, free gems, a
// reset of the save, the revive test switch and the label of the floor the car is on. Owned by the
// game controller; the scene hands it its widgets.

#include "engine/core/SceneObject.h"

namespace rr {

class GameController;

namespace ui {
class InputField;
class Text;
class Toggle;
} // namespace ui

/// The panel's widgets, handed over by the scene that builds them.
struct DebugPanelParts {
    ObjectHandle panel{};                            ///< shown from the start with --debug
    ComponentHandle<ui::InputField> levelField{};    ///< a stage of the table to build
    ComponentHandle<ui::Toggle> reviveTest{};        ///< on: a revived run's restart waits as usual
    ComponentHandle<ui::Text> floorLabel{};          ///< "group - pattern" of the car's floor
    ComponentHandle<ui::InputField> groupField{};    ///< the pattern group under test, 0 to 13
    ComponentHandle<ui::InputField> patternField{};  ///< the pattern index under test; shown once the group reads
};

class DebugPanel {
public:
    explicit DebugPanel(GameController& game) : game_(game) {}

    DebugPanelParts parts;  ///< set by the scene

    /// Scene start: remembers whether the panel is shown (it selects the ads' test identifiers).
    void noteShownAtStart();
    /// True when the panel was shown at scene start.
    bool shownAtStart() const { return shownAtStart_; }
    /// True while the revive test switch is on.
    bool reviveTestOn() const;
    /// Writes the car's floor pattern on the panel's floor label.
    void showFloor(int group, int pattern) const;

    /// The level field's edit ended: a stage of the table is saved and built; the field empties.
    void levelEntered();
    /// The group field's edit ended: a group 0 to 13 opens the pattern field, anything else ends
    /// the pattern test and builds the stage again.
    void groupEntered();
    /// The pattern field's edit ended: a pattern of the group starts its test.
    void patternEntered();
    /// +100 gems (saved with the next save) on the counter.
    void addGems();
    /// Forgets every saved value.
    void resetSave();

private:
    void endPatternTest();

    GameController& game_;
    bool shownAtStart_ = false;
};

} // namespace rr

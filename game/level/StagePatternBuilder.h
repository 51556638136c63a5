#pragma once
// The stage pattern table: for each stage, the difficulty group of each of its eight floors.

#include <array>
#include <vector>

namespace rr {

inline constexpr int kFloorsPerStage = 8;
inline constexpr int kStageRowCount = 211;

using StageRow = std::array<int, kFloorsPerStage>;

struct StagePatternBuilder {
    /// A fresh copy of the 211 rows (stages 0 to 210), each the groups of floors 1 to 8.
    static std::vector<StageRow> BuildStagePattern();
    /// The row a saved "Stage" plays: values past either end (an edited or older save) read as the
    /// nearest row, so no lookup ever leaves the table.
    static int rowForStage(int savedStage, int rowCount = kStageRowCount);
};

/// The row of `table` that a saved "Stage" plays; null when the table is empty.
const StageRow* stageRowOf(const std::vector<StageRow>& table, int savedStage);
/// The group of floor `floorNumber` (1 to 8) in that row; past the row's end its last group goes
/// on; 0 without a table.
int stageGroupOf(const std::vector<StageRow>& table, int savedStage, int floorNumber);
/// True when `floorNumber` is the last floor of that row.
bool isStagesLastFloor(const std::vector<StageRow>& table, int savedStage, int floorNumber);

} // namespace rr

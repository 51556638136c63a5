#pragma once
// The human model's figures for every pattern, gathered into groups and stages, checked against the
// limits a person needs, and written out as a table, a Markdown page and a plot.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tools/patterncheck/HumanModel.h"

namespace rr {

/// The limits the shipped patterns keep.
struct DifficultyLimits {
    int narrowestWindow = 6;        ///< frames
    int warning = 18;               ///< frames, every obstacle
    int earlyWarning = 24;          ///< frames, every obstacle of groups 1 to earlyGroups
    int earlyGroups = 4;
    double firstStage = 0.5;        ///< clear rate of the first stage (row 0) at noise 4
    double groupStep = 0.15;        ///< largest fall of the clear rate (noise 4) from one group to the next
    double lastGroupSkilled = 0.25; ///< clear rate of group 13 at noise 2
};

struct PatternReport {
    int group = 0, index = 0;
    HumanFigures plain;         ///< no box: the game keeps boxes away from obstacles
};

struct DifficultyTable {
    std::vector<PatternReport> patterns;
    int groupCount = 0;
    bool rates = false;  ///< clear rates were measured

    /// Mean clear rate of a group's patterns at noise level k (index into kNoiseLevels).
    double groupRate(int group, std::size_t k) const;
    /// Clear rate of a stage row at noise level k: the product of its floors' rates, with the
    /// game's own draw of patterns (a floor never repeats the pattern of the floor before it
    /// when both use one group).
    double rowRate(int row, std::size_t k) const;
    /// The narrowest window and least warning of a group, frames.
    int groupNarrowest(int group) const;
    int groupLeastWarning(int group) const;

    /// Every limit the figures break, one line each; empty when all hold. Rate limits are checked
    /// only when the rates were measured.
    std::vector<std::string> broken(const DifficultyLimits& limits) const;

    /// The tables as plain text for the terminal.
    std::string text() const;
    /// docs/difficulty.md: the tables and the plot.
    std::string markdown(const std::string& plotName, const DifficultyLimits& limits) const;
};

/// One row of bars of a chart: a value from 0 to 1 per category (negative: none), in a colour (0
/// green, 1 orange, 2 red), pale for a figure set beside the full one.
struct BarSeries {
    std::vector<double> values;
    int colour = 0;
    bool pale = false;
};
struct BarChart {
    std::string title, axis;
    std::vector<std::string> labels;  ///< the categories, left to right
    std::vector<BarSeries> series;    ///< side by side within each category
    std::vector<std::pair<std::string, int>> legend;  ///< label and colour
};
/// Writes a bar chart as a PNG; false with a message.
bool writeBarChart(const BarChart& chart, const std::string& path, std::string& error);

/// Writes the plot of clear rate per group at the three noise levels as a PNG; false with a message.
bool writeRatePlot(const DifficultyTable& table, const std::string& path, std::string& error);

/// The stages shown to players that the report lists (shown level numbers).
inline constexpr std::array<int, 6> kReportStages = {1, 2, 3, 11, 51, 101};

} // namespace rr

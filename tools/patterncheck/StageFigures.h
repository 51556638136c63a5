#pragma once
// The whole-stage tries gathered: each stage's clear rate with its 95 % interval, the windows and
// warnings the player met (boosted apart), the floors' pass rates by difficulty group, the limits
// a person needs checked on these figures, and the end-to-end section of the difficulty page.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/patterncheck/StagePlay.h"

namespace rr {

/// The end-to-end sections of a difficulty page, to keep when the per-floor part is written anew.
std::string endToEndSections(const std::string& page);

/// Wilson's 95 % interval of a share of k in n.
std::pair<double, double> wilsonInterval(int k, int n);

class StageFigures {
public:
    void add(int shownStage, double noise, const StageTry& t);
    std::size_t tries() const { return tries_; }

    /// Share of cleared tries (-1: none played).
    double clearRate(int shownStage, double noise) const;
    /// Pass rate of the floors of a difficulty group that the player reached (-1: none reached).
    double groupRate(int group, double noise) const;

    /// Every limit these figures break, one line each.
    std::vector<std::string> broken() const;
    /// The tables for the terminal.
    std::string text() const;
    /// Writes the end-to-end section into the page (replacing the one there), beside the per-floor
    /// stage figures the page already holds; without boxes, a section of its own. False with a message.
    bool writeInto(const std::string& page, bool boxes, std::string& error) const;

private:
    struct Cell {
        int tries = 0, cleared = 0;
        std::vector<int> windows, boostedWindows, warnings;
        std::vector<int> againWindows;  // groups met once more after the player's tap for them missed
        int shortWarnings = 0;
        std::array<int, 8> reached{}, passed{};
        int boostedReached = 0, boostedPassed = 0, plainReached = 0, plainPassed = 0;
    };
    struct GroupCell {
        int reached = 0, passed = 0;
    };
    const Cell* cell(int stage, double noise) const;
    std::string table(bool markdown, const std::map<int, std::vector<std::string>>& perFloor) const;

    std::map<std::pair<int, int>, Cell> cells_;          // (stage, noise) -> figures
    std::map<std::pair<int, int>, GroupCell> groups_;    // (group, noise) -> floors
    std::map<std::pair<int, int>, std::vector<int>> patternWindows_, patternBoosted_, patternWarnings_;  // (group, pattern) -> first taps
    std::size_t tries_ = 0;
};

} // namespace rr

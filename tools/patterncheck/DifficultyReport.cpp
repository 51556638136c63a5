#include "tools/patterncheck/DifficultyReport.h"

#include <algorithm>
#include <cstdio>

#include "game/level/StagePatternBuilder.h"

namespace rr {

namespace {

std::string format(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string percent(double rate) { return rate < 0 ? "-" : format("%.0f %%", rate * 100); }

std::string warningText(int w) { return w == kNoWarning ? "-" : std::to_string(w); }

int rowOfShownStage(int shown) { return shown <= 1 ? 0 : std::min(shown, kStageRowCount - 1); }

} // namespace

double DifficultyTable::groupRate(int group, std::size_t k) const {
    double sum = 0;
    int n = 0;
    for (const PatternReport& p : patterns) {
        if (p.group != group) continue;
        sum += std::max(0.0, p.plain.planned ? p.plain.clearRate[k] : 0.0);
        ++n;
    }
    return n ? sum / n : 0;
}

double DifficultyTable::rowRate(int row, std::size_t k) const {
    static const std::vector<StageRow> rows = StagePatternBuilder::BuildStagePattern();
    if (row < 0 || row >= static_cast<int>(rows.size())) return 0;
    // chance[i]: the chance that the floors so far were cleared and the last one drew pattern i of
    // the last group.
    std::vector<double> chance;
    int lastGroup = -1;
    for (int g : rows[static_cast<std::size_t>(row)]) {
        std::vector<double> rates;
        for (const PatternReport& p : patterns)
            if (p.group == g) rates.push_back(std::max(0.0, p.plain.planned ? p.plain.clearRate[k] : 0.0));
        const std::size_t n = rates.size();
        if (n == 0) return 0;
        std::vector<double> next(n, 0.0);
        if (lastGroup < 0 || g != lastGroup || n == 1) {
            double before = 1;
            if (lastGroup >= 0) {
                before = 0;
                for (double c : chance) before += c;
            }
            for (std::size_t i = 0; i < n; ++i) next[i] = before / static_cast<double>(n) * rates[i];
        } else {
            for (std::size_t j = 0; j < n; ++j)
                for (std::size_t i = 0; i < n; ++i)
                    if (i != j) next[i] += chance[j] / static_cast<double>(n - 1) * rates[i];
        }
        chance = std::move(next);
        lastGroup = g;
    }
    double cleared = 0;
    for (double c : chance) cleared += c;
    return cleared;
}

int DifficultyTable::groupNarrowest(int group) const {
    int least = -1;
    for (const PatternReport& p : patterns) {
        if (p.group != group) continue;
        const int w = p.plain.narrowest;
        least = least < 0 ? w : std::min(least, w);
    }
    return least;
}

int DifficultyTable::groupLeastWarning(int group) const {
    int least = kNoWarning;
    for (const PatternReport& p : patterns) {
        if (p.group != group || p.plain.leastWarning == kNoWarning) continue;
        least = least == kNoWarning ? p.plain.leastWarning : std::min(least, p.plain.leastWarning);
    }
    return least;
}

std::vector<std::string> DifficultyTable::broken(const DifficultyLimits& limits) const {
    std::vector<std::string> out;
    char buf[256];
    for (const PatternReport& p : patterns) {
        if (!p.plain.planned) {
            std::snprintf(buf, sizeof buf, "group %d pattern %d: a player tapping at the windows' centres does not clear it", p.group,
                          p.index);
            out.emplace_back(buf);
            continue;
        }
        if (p.plain.narrowest < limits.narrowestWindow) {
            std::snprintf(buf, sizeof buf, "group %d pattern %d: narrowest window %d frames (at least %d)", p.group, p.index,
                          p.plain.narrowest, limits.narrowestWindow);
            out.emplace_back(buf);
        }
        const int need = p.group >= 1 && p.group <= limits.earlyGroups ? limits.earlyWarning : limits.warning;
        for (std::size_t i = 0; i < p.plain.warnings.size(); ++i) {
            const int w = p.plain.warnings[i];
            if (w != kNoWarning && w < need) {
                std::snprintf(buf, sizeof buf, "group %d pattern %d: obstacle %zu warned %d frames ahead (at least %d)", p.group,
                              p.index, i, w, need);
                out.emplace_back(buf);
            }
        }
    }
    if (!rates) return out;
    const double first = rowRate(0, 1);
    if (first < limits.firstStage) {
        std::snprintf(buf, sizeof buf, "stage 1 cleared on %.0f %% of tries at noise 4 (at least %.0f %%)", first * 100,
                      limits.firstStage * 100);
        out.emplace_back(buf);
    }
    for (int g = 2; g < groupCount; ++g) {
        const double before = groupRate(g - 1, 1), now = groupRate(g, 1);
        if (now >= before) {
            std::snprintf(buf, sizeof buf, "group %d (%.0f %%) is not harder than group %d (%.0f %%) at noise 4", g, now * 100, g - 1,
                          before * 100);
            out.emplace_back(buf);
        } else if (before - now > limits.groupStep + 1e-9) {
            std::snprintf(buf, sizeof buf, "group %d is %.0f points harder than group %d at noise 4 (at most %.0f)", g,
                          (before - now) * 100, g - 1, limits.groupStep * 100);
            out.emplace_back(buf);
        }
    }
    if (groupCount > 13 && groupRate(13, 0) < limits.lastGroupSkilled) {
        std::snprintf(buf, sizeof buf, "group 13 cleared on %.0f %% of its floors at noise 2 (at least %.0f %%)", groupRate(13, 0) * 100,
                      limits.lastGroupSkilled * 100);
        out.emplace_back(buf);
    }
    return out;
}

std::string DifficultyTable::text() const {
    std::string s = "pattern   windows (frames)               narrowest  least warning  clear at noise 2 / 4 / 6\n";
    char buf[256];
    for (const PatternReport& p : patterns) {
        std::string windows;
        for (const TapWindow& w : p.plain.taps) {
            if (!windows.empty()) windows += ' ';
            windows += std::to_string(w.width());
            if (w.secondDelay > 0) windows += "+";
        }
        if (!p.plain.planned) windows = "not cleared";
        std::snprintf(buf, sizeof buf, "%2d.%-6d %-30s %9d %14s  %s / %s / %s\n", p.group, p.index, windows.c_str(), p.plain.narrowest,
                      warningText(p.plain.leastWarning).c_str(), percent(p.plain.clearRate[0]).c_str(),
                      percent(p.plain.clearRate[1]).c_str(), percent(p.plain.clearRate[2]).c_str());
        s += buf;
    }
    s += "\ngroup  narrowest  least warning  clear at noise 2 / 4 / 6\n";
    for (int g = 0; g < groupCount; ++g) {
        std::snprintf(buf, sizeof buf, "%5d %10d %14s  %s / %s / %s\n", g, groupNarrowest(g), warningText(groupLeastWarning(g)).c_str(),
                      rates ? percent(groupRate(g, 0)).c_str() : "-", rates ? percent(groupRate(g, 1)).c_str() : "-",
                      rates ? percent(groupRate(g, 2)).c_str() : "-");
        s += buf;
    }
    if (rates) {
        s += "\nstage  clear at noise 2 / 4 / 6\n";
        for (int shown : kReportStages) {
            const int row = rowOfShownStage(shown);
            std::snprintf(buf, sizeof buf, "%5d  %s / %s / %s\n", shown, percent(rowRate(row, 0)).c_str(), percent(rowRate(row, 1)).c_str(),
                          percent(rowRate(row, 2)).c_str());
            s += buf;
        }
    }
    return s;
}

std::string DifficultyTable::markdown(const std::string& plotName, const DifficultyLimits& limits) const {
    std::string s;
    char buf[512];
    s += "# How hard the floors are for a person\n\n";
    s += "Written by `patterncheck --report docs/difficulty.md` from `content/obstacle_patterns.json`; do not edit by hand.\n\n";
    s += "Every pattern's floor is played in the real game, headless, at 60 frames a second. A tap's *window* is the run of\n"
         "frames in which a tap, after the earlier taps, still gets the car past the obstacle it would hit next (the first\n"
         "tap of a double jump is taken with its second tap at a planned delay, marked `+`; the second tap then has its own\n"
         "window). The planned player taps at the centre of each window. An obstacle's *warning* is the frames from its\n"
         "standing out of the wall with its centre on screen (through the game's camera, 1080 x 1920) to the centre of the\n"
         "window of the tap that clears it. Each floor starts as every floor after a stage's first does: the car turns\n"
         "the corner on the road and the camera has followed it there. No box is played: the game takes away every box\n"
         "whose boost or slow would still be on at an obstacle (see the whole stages below).\n\n"
         "The noisy player aims at the centre of the window its own earlier taps leave it and misses by a Gaussian number\n"
         "of frames with a standard deviation of 2, 4 or 6 frames (a skilled, a casual and a new player). A group's rate is\n"
         "the mean of its patterns'; a stage's is the product of its floors', with the game's own draw of patterns.\n\n";
    std::snprintf(buf, sizeof buf,
                  "Limits `patterncheck` holds the patterns to: a narrowest window of %d frames, a warning of %d\n"
                  "frames for every obstacle (%d in groups 1 to %d), stage 1 cleared on %.0f %% of tries at noise 4, each group\n"
                  "harder than the one before at noise 4 by at most %.0f points, group 13 cleared on %.0f %% of its floors at noise 2.\n\n",
                  limits.narrowestWindow, limits.warning, limits.earlyWarning, limits.earlyGroups, limits.firstStage * 100,
                  limits.groupStep * 100, limits.lastGroupSkilled * 100);
    s += buf;
    if (rates) {
        s += "## Stages\n\n| stage | noise 2 | noise 4 | noise 6 |\n|---|---|---|---|\n";
        for (int shown : kReportStages) {
            const int row = rowOfShownStage(shown);
            std::snprintf(buf, sizeof buf, "| %d | %s | %s | %s |\n", shown, percent(rowRate(row, 0)).c_str(), percent(rowRate(row, 1)).c_str(),
                          percent(rowRate(row, 2)).c_str());
            s += buf;
        }
        s += "\n";
    }
    s += "## Groups\n\n";
    if (!plotName.empty()) s += "![Clear rate per group at the three noise levels](" + plotName + ")\n\n";
    s += "| group | narrowest window | least warning | noise 2 | noise 4 | noise 6 |\n|---|---|---|---|---|---|\n";
    for (int g = 0; g < groupCount; ++g) {
        std::snprintf(buf, sizeof buf, "| %d | %d | %s | %s | %s | %s |\n", g, groupNarrowest(g), warningText(groupLeastWarning(g)).c_str(),
                      rates ? percent(groupRate(g, 0)).c_str() : "-", rates ? percent(groupRate(g, 1)).c_str() : "-",
                      rates ? percent(groupRate(g, 2)).c_str() : "-");
        s += buf;
    }
    s += "\n## Patterns\n\n| group | pattern | windows | warnings | noise 2 | noise 4 | noise 6 |\n|---|---|---|---|---|---|---|\n";
    for (const PatternReport& p : patterns) {
        std::string windows, warnings;
        for (const TapWindow& w : p.plain.taps) {
            if (!windows.empty()) windows += ' ';
            windows += std::to_string(w.width());
            if (w.secondDelay > 0) windows += '+';
        }
        if (!p.plain.planned) windows = "not cleared";
        for (int w : p.plain.warnings) {
            if (!warnings.empty()) warnings += ' ';
            warnings += w == kNoWarning ? "-" : std::to_string(w);
        }
        std::snprintf(buf, sizeof buf, "| %d | %d | %s | %s | %s | %s | %s |\n", p.group, p.index, windows.c_str(), warnings.c_str(), percent(p.plain.clearRate[0]).c_str(), percent(p.plain.clearRate[1]).c_str(),
                      percent(p.plain.clearRate[2]).c_str());
        s += buf;
    }
    return s;
}

} // namespace rr

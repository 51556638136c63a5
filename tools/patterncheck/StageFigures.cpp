#include "tools/patterncheck/StageFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/patterncheck/DifficultyReport.h"

namespace rr {

namespace {

constexpr const char* kBegin = "<!-- end to end: written by stagecheck --report -->";
constexpr const char* kEnd = "<!-- end of the end-to-end figures -->";
constexpr const char* kBeginNoBoxes = "<!-- end to end without boxes: written by stagecheck --no-boxes --report -->";
constexpr const char* kEndNoBoxes = "<!-- end of the end-to-end figures without boxes -->";

int key(double noise) { return static_cast<int>(std::lround(noise)); }

std::string pct(double r) {
    if (r < 0) return "-";
    char b[32];
    std::snprintf(b, sizeof b, "%.0f %%", r * 100);
    return b;
}

std::string spread(std::vector<int> v, int under) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    const auto below = std::count_if(v.begin(), v.end(), [&](int w) { return w < under; });
    char b[64];
    std::snprintf(b, sizeof b, "%d / %d / %zd of %zu", v[v.size() / 2], v.front(), below, v.size());
    return b;
}

std::string share(int k, int n) {
    if (n == 0) return "-";
    const auto [lo, hi] = wilsonInterval(k, n);
    char b[64];
    std::snprintf(b, sizeof b, "%.0f %% (%.0f-%.0f)", 100.0 * k / n, lo * 100, hi * 100);
    return b;
}

} // namespace

std::string endToEndSections(const std::string& page) {
    std::string kept;
    for (const auto& [begin, end] : {std::pair{kBegin, kEnd}, std::pair{kBeginNoBoxes, kEndNoBoxes}}) {
        const auto a = page.find(begin), z = page.find(end);
        if (a != std::string::npos && z != std::string::npos && z > a) kept.append("\n").append(page, a, z - a + std::strlen(end)).append("\n");
    }
    return kept;
}

std::pair<double, double> wilsonInterval(int k, int n) {
    if (n <= 0) return {0, 1};
    const double z = 1.959964, p = static_cast<double>(k) / n, z2 = z * z / n;
    const double centre = (p + z2 / 2) / (1 + z2), half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n)) / (1 + z2);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void StageFigures::add(int stage, double noise, const StageTry& t) {
    ++tries_;
    Cell& c = cells_[{stage, key(noise)}];
    ++c.tries;
    if (t.cleared) ++c.cleared;
    const DifficultyLimits limits;
    std::array<bool, 8> boosted{};
    for (const GroupMeeting& m : t.meetings) {
        if (m.again) {
            // A second chance after the player's own miss: what is left of the jump, not the group's window.
            c.againWindows.push_back(m.window);
            continue;
        }
        c.windows.push_back(m.window);
        if (m.buff == 2) c.boostedWindows.push_back(m.window);
        if (m.floor >= 1 && m.floor <= 8 && m.buff != 0) boosted[static_cast<std::size_t>(m.floor - 1)] = true;
        if (m.second) continue;
        (m.buff == 2 ? patternBoosted_ : patternWindows_)[{m.group, m.pattern}].push_back(m.window);
        if (m.window <= 0) continue;
        patternWarnings_[{m.group, m.pattern}].push_back(m.warning);
        c.warnings.push_back(m.warning);
        const int need = m.group >= 1 && m.group <= limits.earlyGroups ? limits.earlyWarning : limits.warning;
        if (m.warning < need) ++c.shortWarnings;
    }
    if (t.timedOut) return;
    const int last = t.cleared ? 8 : std::clamp(t.failedFloor, 1, 8);
    for (int f = 1; f <= last; ++f) {
        const auto i = static_cast<std::size_t>(f - 1);
        const bool passed = t.cleared || f < last;
        ++c.reached[i];
        if (passed) ++c.passed[i];
        (boosted[i] ? c.boostedReached : c.plainReached)++;
        if (passed) (boosted[i] ? c.boostedPassed : c.plainPassed)++;
        GroupCell& g = groups_[{t.groups[i], key(noise)}];
        ++g.reached;
        if (passed) ++g.passed;
    }
}

const StageFigures::Cell* StageFigures::cell(int stage, double noise) const {
    auto it = cells_.find({stage, key(noise)});
    return it == cells_.end() ? nullptr : &it->second;
}

double StageFigures::clearRate(int stage, double noise) const {
    const Cell* c = cell(stage, noise);
    return c && c->tries ? static_cast<double>(c->cleared) / c->tries : -1;
}

double StageFigures::groupRate(int group, double noise) const {
    auto it = groups_.find({group, key(noise)});
    return it == groups_.end() || it->second.reached == 0 ? -1 : static_cast<double>(it->second.passed) / it->second.reached;
}

std::vector<std::string> StageFigures::broken() const {
    const DifficultyLimits limits;
    std::vector<std::string> out;
    char b[256];
    const double first = clearRate(1, 4);
    if (first >= 0 && first < limits.firstStage) {
        std::snprintf(b, sizeof b, "stage 1 cleared on %.0f %% of tries at noise 4 (at least %.0f %%)", first * 100, limits.firstStage * 100);
        out.emplace_back(b);
    }
    for (const auto& [k, c] : cells_) {
        const auto narrow = std::count_if(c.windows.begin(), c.windows.end(), [&](int w) { return w < limits.narrowestWindow; });
        if (narrow > 0) {
            std::snprintf(b, sizeof b, "stage %d at noise %d: %zd of %zu windows under %d frames", k.first, k.second, narrow, c.windows.size(),
                          limits.narrowestWindow);
            out.emplace_back(b);
        }
        if (c.shortWarnings > 0) {
            std::snprintf(b, sizeof b, "stage %d at noise %d: %d of %zu obstacle groups seen too late", k.first, k.second, c.shortWarnings,
                          c.warnings.size());
            out.emplace_back(b);
        }
    }
    for (int g = 2; g <= 13; ++g) {
        const double before = groupRate(g - 1, 4), now = groupRate(g, 4);
        if (before < 0 || now < 0) continue;
        const int nowFloors = groups_.at({g, 4}).reached, beforeFloors = groups_.at({g - 1, 4}).reached;
        if (now >= before) {
            std::snprintf(b, sizeof b, "group %d floors (%.0f %% of %d) are not harder than group %d's (%.0f %% of %d) at noise 4", g, now * 100,
                          nowFloors, g - 1, before * 100, beforeFloors);
            out.emplace_back(b);
        } else if (before - now > limits.groupStep + 1e-9) {
            std::snprintf(b, sizeof b, "group %d floors (%d) are %.0f points harder than group %d's (%d) at noise 4 (at most %.0f)", g, nowFloors,
                          (before - now) * 100, g - 1, beforeFloors, limits.groupStep * 100);
            out.emplace_back(b);
        }
    }
    const double last = groupRate(13, 2);
    if (last >= 0 && last < limits.lastGroupSkilled) {
        std::snprintf(b, sizeof b, "group 13 floors passed on %.0f %% at noise 2 (at least %.0f %%)", last * 100, limits.lastGroupSkilled * 100);
        out.emplace_back(b);
    }
    return out;
}

std::string StageFigures::table(bool md, const std::map<int, std::vector<std::string>>& perFloor) const {
    std::string s;
    char b[512];
    const DifficultyLimits limits;
    if (md)
        s += "| stage | noise | cleared end to end (95 % interval) | per floor | product of its floors | windows: median / least / under 6 | "
             "boosted windows | warnings: median / least / short | second chances after a miss: windows | floors with a box effect passed | without |\n"
             "|---|---|---|---|---|---|---|---|---|---|---|\n";
    else
        s += "stage noise  cleared (95 % interval)  per floor  floor product  windows med/least/<6  boosted  warnings med/least/short  after a miss  box floors  others\n";
    for (const auto& [k, c] : cells_) {
        double product = 1;
        for (std::size_t f = 0; f < 8; ++f)
            product *= c.reached[f] ? static_cast<double>(c.passed[f]) / c.reached[f] : 1.0;
        std::string floorRate = "-";
        if (auto it = perFloor.find(k.first); it != perFloor.end()) {
            const std::size_t col = k.second == 2 ? 0 : k.second == 4 ? 1 : k.second == 6 ? 2 : 3;
            if (col < it->second.size()) floorRate = it->second[col];
        }
        std::vector<int> warn = c.warnings;
        std::sort(warn.begin(), warn.end());
        char w[64] = "-";
        if (!warn.empty()) std::snprintf(w, sizeof w, "%d / %d / %d of %zu", warn[warn.size() / 2], warn.front(), c.shortWarnings, warn.size());
        std::snprintf(b, sizeof b, md ? "| %d | %d | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n" : "%5d %5d  %-23s %-10s %-14s %-21s %-16s %-25s %-17s %-11s %s\n",
                      k.first, k.second, share(c.cleared, c.tries).c_str(), floorRate.c_str(), pct(product).c_str(),
                      spread(c.windows, limits.narrowestWindow).c_str(), spread(c.boostedWindows, limits.narrowestWindow).c_str(), w,
                      spread(c.againWindows, limits.narrowestWindow).c_str(), share(c.boostedPassed, c.boostedReached).c_str(),
                      share(c.plainPassed, c.plainReached).c_str());
        s += b;
    }
    std::set<int> noises;
    for (const auto& [k, c] : cells_) noises.insert(k.second);
    s += md ? "\nFloors passed end to end, by difficulty group (floors reached in the tries above):\n\n| group |" : "\ngroup ";
    for (int n : noises) s += (md ? " noise " : "   noise ") + std::to_string(n) + (md ? " |" : "");
    s += md ? "\n|---|" : "\n";
    if (md)
        for (std::size_t i = 0; i < noises.size(); ++i) s += "---|";
    if (md) s += "\n";
    std::set<int> groups;
    for (const auto& [k, g] : groups_) groups.insert(k.first);
    for (int g : groups) {
        std::snprintf(b, sizeof b, md ? "| %d |" : "%5d ", g);
        s += b;
        for (int n : noises) {
            auto it = groups_.find({g, n});
            const std::string v = it == groups_.end() ? "-" : share(it->second.passed, it->second.reached) + " of " + std::to_string(it->second.reached);
            std::snprintf(b, sizeof b, md ? " %s |" : "  %-24s", v.c_str());
            s += b;
        }
        s += "\n";
    }
    s += md ? "\nFirst taps by pattern (median / least / under the limit of those met): windows without a boost and boosted, and warnings:\n\n"
              "| group | pattern | windows | boosted | warnings |\n|---|---|---|---|---|\n"
            : "\ngroup pattern  windows med/least/<6   boosted              warnings med/least/short\n";
    std::set<std::pair<int, int>> patterns;
    for (const auto& [k, v] : patternWindows_) patterns.insert(k);
    for (const auto& [k, v] : patternBoosted_) patterns.insert(k);
    for (const auto& k : patterns) {
        auto plain = patternWindows_.find(k), boosted = patternBoosted_.find(k);
        const std::string a = plain == patternWindows_.end() ? "-" : spread(plain->second, limits.narrowestWindow);
        const std::string z = boosted == patternBoosted_.end() ? "-" : spread(boosted->second, limits.narrowestWindow);
        auto warned = patternWarnings_.find(k);
        const int need = k.first >= 1 && k.first <= limits.earlyGroups ? limits.earlyWarning : limits.warning;
        const std::string w = warned == patternWarnings_.end() ? "-" : spread(warned->second, need);
        std::snprintf(b, sizeof b, md ? "| %d | %d | %s | %s | %s |\n" : "%5d %7d  %-21s %-20s %s\n", k.first, k.second, a.c_str(), z.c_str(),
                      w.c_str());
        s += b;
    }
    return s;
}

std::string StageFigures::text() const { return table(false, {}); }

bool StageFigures::writeInto(const std::string& page, bool boxes, std::string& error) const {
    const char* begin = boxes ? kBegin : kBeginNoBoxes;
    const char* end = boxes ? kEnd : kEndNoBoxes;
    std::string old;
    {
        std::ifstream in(page);
        if (!in) {
            error = "cannot read " + page + " (write it with patterncheck --report first)";
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        old = ss.str();
    }
    // The per-floor stage figures: the rows "| stage | n2 | n4 | n6 |" of the page's "## Stages" table.
    std::map<int, std::vector<std::string>> perFloor;
    const auto stages = old.find("## Stages");
    if (stages != std::string::npos) {
        std::istringstream in(old.substr(stages));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            if (line.rfind("## ", 0) == 0) break;
            if (line.size() < 2 || line[0] != '|' || line[2] < '0' || line[2] > '9') continue;
            std::vector<std::string> cols;
            std::stringstream cells(line.substr(1));
            for (std::string c; std::getline(cells, c, '|');) {
                const auto a = c.find_first_not_of(' '), z = c.find_last_not_of(' ');
                if (a != std::string::npos) cols.push_back(c.substr(a, z - a + 1));
            }
            if (cols.size() >= 4) perFloor[std::stoi(cols[0])] = {cols[1], cols[2], cols[3]};
        }
    }
    std::string section = std::string(begin) + (boxes ? "\n## Whole stages, end to end\n\n" : "\n## Whole stages, end to end, without boxes\n\n");
    if (!boxes)
        section += "Written by `stagecheck --jobs 4 --no-boxes --report docs/difficulty.md`: the same tries with the stage's boost and\n"
                   "slow boxes taken away before the tap to play, so the difference from the table above is what the boxes do.\n\n";
    else
        section +=
        "Written by `stagecheck --jobs 4 --verbose > tries.txt`, then `stagecheck --from tries.txt --report\n"
        "docs/difficulty.md` (`build/release/stagecheck`, about 40 minutes on 4 cores; several try files may be put\n"
        "together, one after the other); do not edit by hand. Each try plays a whole stage of the real game, headless,\n"
        "from the tap to play with the car at rest on the start corner, on its own seed (seeds 1, 2, ...), so the game\n"
        "itself draws the stage's patterns and its boost and slow boxes. For each obstacle group the car would hit (a\n"
        "floor's obstacles less than 1.5 units apart), every tap frame up to 60 frames before the crash is tried from the\n"
        "run's actual state, after the player's own earlier taps; a tap is in the window when the car's centre passes the\n"
        "group's far edge plus its radius with the run still going (a tap pair, a double jump, is tried as well where\n"
        "single taps leave under 4 frames). The player aims at the centre of the widest run of good frames and misses by\n"
        "a Gaussian number of frames (noise 2, 4 or 6). A *warning* is the frames from the group's last obstacle first\n"
        "standing out of the wall on screen to that centre; *short* counts warnings under 24 frames in groups 1 to 4 and\n"
        "18 after. A *second chance after a miss* is a group met once more because the player's tap for it missed (the\n"
        "car jumped too early and lands before it, or is in the air and has its second jump left), or the next group met\n"
        "still in that jump: its window is what the miss left, listed apart and not held to the 6-frame limit. *Per\n"
        "floor* is the figure of the table above; the *product of its floors* multiplies this table's own floor pass\n"
        "rates, which agree with the whole-stage rate by construction, so the gap between *per floor* and *end to end*\n"
        "lies in the floors as the stage brings them: the boxes, the corner the car meets each floor at, the second\n"
        "chances and how groups are counted.\n\n";
    // The plot beside the page: per stage, each noise's per-floor figure (pale) and end-to-end one.
    const std::filesystem::path plot = std::filesystem::path(page).replace_filename(
        std::filesystem::path(page).stem().string() + (boxes ? "-stages.png" : "-stages-no-boxes.png"));
    BarChart chart;
    chart.title = boxes ? "Stage clear rate: per floor (pale) and whole stages end to end" : "Stage clear rate without boxes: per floor (pale) and end to end";
    chart.axis = "stage";
    std::set<int> stageSet, noiseSet;
    for (const auto& [k, c] : cells_) {
        stageSet.insert(k.first);
        noiseSet.insert(k.second);
    }
    int colour = 0;
    for (int n : noiseSet) {
        BarSeries pale, full;
        pale.colour = full.colour = colour;
        pale.pale = true;
        for (int st : stageSet) {
            double floorRate = -1;
            if (auto it = perFloor.find(st); it != perFloor.end()) {
                const std::size_t col = n == 2 ? 0 : n == 4 ? 1 : n == 6 ? 2 : 3;
                if (col < it->second.size()) floorRate = std::atof(it->second[col].c_str()) / 100.0;
            }
            pale.values.push_back(floorRate);
            full.values.push_back(clearRate(st, n));
        }
        chart.series.push_back(pale);
        chart.series.push_back(full);
        chart.legend.emplace_back("noise " + std::to_string(n) + " frames", colour);
        ++colour;
    }
    for (int st : stageSet) chart.labels.push_back(std::to_string(st));
    if (!writeBarChart(chart, plot.string(), error)) return false;
    section += "![" + chart.title + "](" + plot.filename().string() + ")\n\n";
    section += table(true, perFloor);
    // Why the whole stages and the per-floor figures differ, in this run's own numbers.
    int boxReached = 0, boxPassed = 0, plainReached = 0, plainPassed = 0;
    std::vector<int> windows;
    std::size_t again = 0, met = 0;
    for (const auto& [k, c] : cells_) {
        if (k.second != 4) continue;
        boxReached += c.boostedReached;
        boxPassed += c.boostedPassed;
        plainReached += c.plainReached;
        plainPassed += c.plainPassed;
        windows.insert(windows.end(), c.windows.begin(), c.windows.end());
        again += c.againWindows.size();
        met += c.windows.size() + c.againWindows.size();
    }
    std::sort(windows.begin(), windows.end());
    char why[2000];
    std::snprintf(why, sizeof why,
                  "\nWhy the two kinds differ. The per-floor figures play each pattern's floor alone, from rest after a corner,\n"
                  "without the stage's boxes, with frames half a frame off the physics steps, and count a tap as good when the next\n"
                  "crash is on an obstacle further along: a pair's first block and its second each get a tap of their own, so its\n"
                  "windows are those of single blocks. A whole stage needs one tap to get past the whole group, in the sequence the\n"
                  "stage brings, after the player's own misses: here the median window at noise 4 is %d frames (%zu taps met),\n"
                  "and %zu of %zu groups were met again after a miss. Most misses are early taps, and an early tap leaves a second\n"
                  "chance (the car lands before the obstacle and jumps again, or jumps a second time in the air); a late one ends\n"
                  "the run. So a floor passes about as often as the player is not late, which lifts the hard groups most: their\n"
                  "floors pass 70-80 %% of the time end to end at noise 4 against 40-60 %% per floor, and the groups lie closer\n"
                  "together end to end than per floor. Floors on which a box's boost or slow was still on passed %s of the time\n"
                  "at noise 4, the others %s. The product of the per-floor rates cannot be brought within a few points of whole\n"
                  "stages, so `stagecheck` checks the limits on the whole-stage figures themselves.\n",
                  windows.empty() ? 0 : windows[windows.size() / 2], windows.size(), again, met, share(boxPassed, boxReached).c_str(),
                  share(plainPassed, plainReached).c_str());
    section += why;
    section +=
        "\nWhat the car allows. Played in whole stages with a content folder holding one piece per pattern\n"
        "(`RAMPART_CONTENT_DIR=... stagecheck --stages 1,2 --noise 0`), a piece's window is: single low block 14-16 frames,\n"
        "tall block 15-16, stack of two 10-11, pair 9, step 7, stack of three (a double jump) 7, two stacks side by side\n"
        "4-6, which the content no longer uses; two stacks of three 7 units apart on one side leave the second 5-7\n"
        "frames after the double jump over the first, so no floor holds two any more; boosted (speed doubled, jump arc\n"
        "steeper), a single low block leaves 4-6 frames wherever it stands, so the game takes away every box whose boost\n"
        "or slow would still be on at an obstacle. A noise-4 player hits a 14-frame window 92 % of the time, a 9-frame\n"
        "one 74 %: the first stage, eight floors of groups 1 and 2, reaches half of the tries only when both groups are\n"
        "single blocks. A second chance after a miss cannot be given 6 frames by the content: it is what is left of a jump\n"
        "begun at the wrong frame, 0 frames when the car is already on a path into the obstacle. Groups 5 to 13 floors\n"
        "pass end to end from about 90 % down to 70 % at noise 4 (a player is seldom late by more than half of a 7-frame\n"
        "window), steps of 2 to 4 points, while a group's figure from some 100 floors has a 95 % interval of about +-8\n"
        "points: telling every group from the one before needs some 1000 floors a group, which this run does not play,\n"
        "so the group order below is checked on the figures as measured. A car tuning that would leave room for harder\n"
        "first groups and for boosts (not made): a rolling speed cap of about 17 rad/s instead of 25 (windows grow with one\n"
        "over the speed, so a pair would get about 13 frames and a step 10), and while boosted a cap of 30 instead of 50\n"
        "with the normal extra gravity instead of -100 (a boosted single block about 11 frames).\n";
    const std::vector<std::string> limits = broken();
    section += "\nLimits checked on these figures: ";
    section += limits.empty() ? "all hold.\n" : std::to_string(limits.size()) + " broken:\n\n";
    for (const std::string& l : limits) section += "- " + l + "\n";
    section += std::string("\n") + end + "\n";

    std::string out;
    const auto a = old.find(begin), z = old.find(end);
    if (a != std::string::npos && z != std::string::npos && z > a)
        out = old.substr(0, a) + section + old.substr(z + std::strlen(end) + (old.size() > z + std::strlen(end) ? 1 : 0));
    else
        out = old + (old.empty() || old.back() == '\n' ? "\n" : "\n\n") + section;
    std::ofstream f(page, std::ios::trunc);
    f << out;
    if (!f) {
        error = "cannot write " + page;
        return false;
    }
    return true;
}

} // namespace rr

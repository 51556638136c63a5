/*
 * Puts a pattern's place and its plain figures on one line as space-separated fields and reads
 * them back by position, so both functions must keep the same field order. Each list of varying
 * length follows its count, which sizes it before it is filled.
 */
#include "tools/patterncheck/PatternRecords.h"

#include <sstream>

namespace rr {

std::string writeRecord(const PatternReport& p) {
    std::ostringstream out;
    const HumanFigures& h = p.plain;
    out << "figures " << p.group << ' ' << p.index << ' ' << (h.planned ? 1 : 0) << ' ' << h.narrowest << ' '
        << h.leastWarning << ' ' << h.trials;
    // No count is written, as the array's size is fixed; default stream precision keeps six
    // significant digits, so 1/3 travels as 0.333333.
    for (double r : h.clearRate) out << ' ' << r;
    out << ' ' << h.taps.size();
    for (const TapWindow& w : h.taps) out << ' ' << w.first << ' ' << w.last << ' ' << w.centre << ' ' << w.secondDelay << ' ' << w.against;
    out << ' ' << h.warnings.size();
    for (int w : h.warnings) out << ' ' << w;
    out << '\n';
    return out.str();
}

std::optional<PatternReport> readRecord(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "figures") return std::nullopt;
    PatternReport p;
    HumanFigures& h = p.plain;
    int planned = 0;
    std::size_t taps = 0, warnings = 0;
    if (!(in >> p.group >> p.index >> planned >> h.narrowest >> h.leastWarning >> h.trials)) return std::nullopt;
    h.planned = planned != 0;
    for (double& r : h.clearRate)
        if (!(in >> r)) return std::nullopt;
    // The cap is tested before resize, so a damaged count ends in nullopt instead of a huge
    // allocation.
    if (!(in >> taps) || taps > 64) return std::nullopt;
    h.taps.resize(taps);
    for (TapWindow& w : h.taps)
        if (!(in >> w.first >> w.last >> w.centre >> w.secondDelay >> w.against)) return std::nullopt;
    if (!(in >> warnings) || warnings > 256) return std::nullopt;
    h.warnings.resize(warnings);
    for (int& w : h.warnings)
        if (!(in >> w)) return std::nullopt;
    return p;
}

} // namespace rr

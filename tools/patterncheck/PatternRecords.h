#pragma once
// One pattern's human-model figures as one line of text, so that patterncheck can share the
// patterns out among worker processes of its own (--jobs) and gather their figures again.

#include <optional>
#include <string>

#include "tools/patterncheck/DifficultyReport.h"

namespace rr {

/// The line for one pattern, starting with "figures " and ending with a newline.
std::string writeRecord(const PatternReport& p);
/// The pattern of a line written by writeRecord; nothing for any other line.
std::optional<PatternReport> readRecord(const std::string& line);

} // namespace rr

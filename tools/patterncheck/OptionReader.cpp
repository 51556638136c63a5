/*
 * Walks argv with one cursor, which next() and the value readers both advance, so an option's
 * value must be read before next() is called again. The first failure stays in error_ and ends the
 * walk, and a reader's result counts only while error() is empty.
 */
#include "tools/patterncheck/OptionReader.h"

#include <sstream>

namespace rr {

bool wholeNumber(const std::string& s, int& out) {
    // Six digits at most keep std::stoi within int; on failure out keeps its old value.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return true;
}

bool OptionReader::next() {
    if (!error_.empty() || at_ + 1 >= argc_) return false;
    option_ = argv_[++at_];
    return true;
}

std::string OptionReader::value() {
    if (at_ + 1 >= argc_) {
        fail(option_ + " needs a value");
        return {};
    }
    return argv_[++at_];
}

std::string OptionReader::text(const char* what) {
    std::string v = value();
    if (error_.empty() && v.empty()) fail(option_ + " needs " + what);
    return v;
}

int OptionReader::number(int low, int high, const char* what) {
    const std::string v = value();
    int n = 0;
    if (error_.empty() && (!wholeNumber(v, n) || n < low || n > high)) fail(option_ + " needs " + what + ", got \"" + v + "\"");
    return n;
}

std::vector<int> OptionReader::numbers(int low, const char* what) {
    const std::string v = value();
    std::vector<int> out;
    std::stringstream s(v);
    bool ok = true;
    for (std::string item; std::getline(s, item, ',');) {
        int n = 0;
        // After a bad item the rest go in as 0: with low 1, "3,x,5" gives 3, 0, 0 and a message.
        ok = ok && wholeNumber(item, n) && n >= low;
        out.push_back(n);
    }
    if (error_.empty() && (!ok || out.empty())) fail(option_ + " needs " + what + ", got \"" + v + "\"");
    return out;
}

void OptionReader::worker(int& worker, int& jobs) {
    const std::string v = value();
    const auto slash = v.find('/');
    // J counts from 0, so 0/4 to 3/4 pass and 4/4 fails.
    if (slash == std::string::npos || !wholeNumber(v.substr(0, slash), worker) || !wholeNumber(v.substr(slash + 1), jobs) || jobs < 1 ||
        worker >= jobs)
        fail(option_ + " needs J/N");
}

void OptionReader::fail(const std::string& message) {
    if (error_.empty()) error_ = message;
}

} // namespace rr

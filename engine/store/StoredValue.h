#pragma once
// One saved value: an integer or a string, never both.

#include <string>

namespace rr {

struct StoredValue {
    bool isInt = true;
    int intValue = 0;
    std::string stringValue;
};

} // namespace rr

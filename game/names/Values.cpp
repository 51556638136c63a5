/*
 * Builds lookup keys by appending a number's decimal text to a prefix.
 */
#include "game/names/Values.h"

namespace rr {

std::string numberedKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key.append(std::to_string(n));
    return key;
}

} // namespace rr

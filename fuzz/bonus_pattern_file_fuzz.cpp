// The bonus gem pattern loader on arbitrary text: it either accepts groups that pass its own
// validation or rejects the text with a message that names the file.
#include "fuzz/FuzzCheck.h"

#include <string>

#include "game/level/BonusPatternFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::BonusPatternLoad load = rr::parseBonusPatterns(rr::fuzz::asText(data, size), "bonus.json");
    if (!load.ok()) {
        FUZZ_CHECK(load.error.rfind("bonus.json: ", 0) == 0, "a rejection must name the file: " + load.error);
        return 0;
    }
    FUZZ_CHECK(rr::validateBonusPatterns(load.groups).empty(), "accepted groups must pass validation");
    return 0;
}

// The date-time parser on arbitrary text: a valid date-time that reads back the same when written
// out, or a rejection with a message.
#include "fuzz/FuzzCheck.h"

#include <string>

#include "engine/base/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<rr::DateTime> t = rr::parseDateTime(rr::fuzz::asText(data, size), &error);
    if (!t) {
        FUZZ_CHECK(!error.empty(), "a rejection must say why");
        return 0;
    }
    const std::string text = t->format();
    std::string again;
    const std::optional<rr::DateTime> back = rr::parseDateTime(text, &again);
    FUZZ_CHECK(back.has_value(), "an accepted date-time must read back from its own text \"" + text + "\": " + again);
    FUZZ_CHECK(back->micros == t->micros - t->microsecond(), "reading back \"" + text + "\" changed the time");
    return 0;
}

// The --input script parser on arbitrary text: a script whose events are in frame order, or a
// rejection that names the line.
#include "fuzz/FuzzCheck.h"

#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<rr::InputScript> script = rr::InputScript::parse(rr::fuzz::asText(data, size), error);
    if (!script) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0, "a rejection must name the line: " + error);
        return 0;
    }
    std::uint64_t last = 0;
    for (const rr::ScriptEvent& e : script->events()) {
        FUZZ_CHECK(e.frame >= 1 && e.frame >= last, "events must be in frame order, from frame 1");
        last = e.frame;
    }
    return 0;
}

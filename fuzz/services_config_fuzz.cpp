// The services configuration reader on arbitrary text: it either reads it or rejects it with a
// message that names the file, and a rejected text leaves the configuration it was read over as
// it was.
#include "fuzz/FuzzCheck.h"

#include <string>

#include "engine/services/ServicesConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::ServicesConfig base;
    base.storePageUrl = "https://example.invalid/rampart";
    base.ads.banner = "pub/0000000001";
    const rr::ServicesConfigLoad load = rr::parseServicesConfig(rr::fuzz::asText(data, size), base, "services.json");
    if (!load.ok()) {
        FUZZ_CHECK(load.error.find("services.json") != std::string::npos, "a rejection must name the file: " + load.error);
        FUZZ_CHECK(load.config.storePageUrl == base.storePageUrl && load.config.ads.banner == base.ads.banner,
                   "a rejected text must leave the configuration as it was");
    }
    return 0;
}

#pragma once
// Reading the services configuration: content/services.json holds every value, services.json in
// the data directory may override any of them. Text that is not a valid configuration is answered
// with a message that names the file and the key, never with a half-read configuration.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/services/ServicesConfig.h"

namespace rr {

struct ServicesConfigLoad {
    ServicesConfig config;
    std::string error;  ///< empty when the text was read
    bool ok() const { return error.empty(); }
};

/// Reads configuration text over base: keys present in the text replace base's values, absent
/// keys keep them. source names the text in messages. On an error config is base unchanged.
ServicesConfigLoad parseServicesConfig(std::string_view text, const ServicesConfig& base = {},
                                       std::string_view source = "services.json");

/// The same for a file; a file that cannot be read is an error naming it.
ServicesConfigLoad loadServicesConfigFile(const std::filesystem::path& file, const ServicesConfig& base = {});

/// "system", "online" or "offline".
const char* networkModeName(NetworkMode mode);

} // namespace rr

/*
 * Turns configuration text into a ServicesConfig by laying it over a base. Both entry points wrap
 * their input in a ContentReader and share readServicesConfig, which gives the reader a table of
 * keys, each with a function that checks one value and stores it. Those functions write into a
 * working copy, and the copy becomes the result only when the whole text was accepted.
 */
#include "engine/services/ServicesConfigFile.h"

#include <sstream>

#include "engine/content/ContentReader.h"

namespace rr {

namespace {

// With lo 0, hi 3600 and openLow set this gives "must be above 0 to 3600, found ..."; without
// openLow it says "from 0".
std::string rangeText(double lo, double hi, bool openLow, const std::string& found) {
    std::ostringstream range;
    range << "must be " << (openLow ? "above " : "from ") << lo << " to " << hi << ", found " << found;
    return range.str();
}

constexpr std::string_view kUnknown = "a setting of the services configuration";

// A field read into a string.
ContentValue::Field textField(std::string_view key, std::string& out) {
    // Holds a reference to out, so the field must be used while the target configuration is alive.
    // An empty string is accepted here; settings that need text check it themselves.
    return {key, [&out](const ContentValue& v) { return v.text(out); }};
}

// A field read into a number from lo (above lo when openLow) to hi.
ContentValue::Field numberField(std::string_view key, double& out, double lo, double hi, bool openLow) {
    return {key, [&out, lo, hi, openLow](const ContentValue& v) {
                double n = 0;
                if (!v.number(n)) return false;
                // openLow shuts out the bound itself: with lo 0, a length of 0 fails when openLow
                // is set and passes when it is not. The upper bound is allowed in both cases.
                if (openLow ? n <= lo : n < lo) return v.fail(rangeText(lo, hi, openLow, v.shown()));
                if (n > hi) return v.fail(rangeText(lo, hi, openLow, v.shown()));
                // Stored only after both bounds were checked, so a refused number leaves the
                // earlier value.
                out = n;
                return true;
            }};
}

} // namespace

const char* networkModeName(NetworkMode mode) {
    switch (mode) {
    case NetworkMode::Online: return "online";
    case NetworkMode::Offline: return "offline";
    // Leaves the switch so that System and a value outside the enum share the answer below.
    case NetworkMode::System: break;
    }
    return "system";
}

namespace {

ServicesConfigLoad readServicesConfig(const ContentReader& reader, const ServicesConfig& base) {
    // All fields write here. A failure halfway may leave this copy partly changed, which does no
    // harm because it is then dropped.
    ServicesConfig c = base;
    constexpr double kLongest = 3600;  // an hour: anything longer is a slip of the pen
    auto network = [&](const ContentValue& v) {
        std::string mode;
        if (!v.text(mode)) return false;
        if (mode == "system") c.network = NetworkMode::System;
        else if (mode == "online") c.network = NetworkMode::Online;
        else if (mode == "offline") c.network = NetworkMode::Offline;
        else return v.fail("must be \"system\", \"online\" or \"offline\", found " + v.shown());
        return true;
    };
    auto playerName = [&](const ContentValue& v) {
        if (!v.text(c.playerName)) return false;
        // The name is already stored when the emptiness check runs; failing makes the caller
        // discard the copy that holds it.
        return !c.playerName.empty() || v.fail("must not be empty");
    };
    auto ads = [&](const ContentValue& v) {
        return v.fields({textField("banner", c.ads.banner), textField("interstitial", c.ads.interstitial),
                         textField("rewardDie", c.ads.rewardDie), textField("rewardMain", c.ads.rewardMain),
                         textField("rewardDouble", c.ads.rewardDouble), textField("rewardShop", c.ads.rewardShop)},
                        kUnknown);
    };
    auto adTestIds = [&](const ContentValue& v) {
        return v.fields({textField("banner", c.adTestIds.banner), textField("interstitial", c.adTestIds.interstitial),
                         textField("rewarded", c.adTestIds.rewarded)},
                        kUnknown);
    };
    auto adTiming = [&](const ContentValue& v) {
        // The two view lengths must be above zero, while the load delay and both pacing times may
        // be zero.
        return v.fields({numberField("loadSeconds", c.adTiming.loadSeconds, 0, kLongest, false),
                         numberField("fillRate", c.adTiming.fillRate, 0, 1, false),
                         numberField("rewardedSeconds", c.adTiming.rewardedSeconds, 0, kLongest, true),
                         numberField("interstitialSeconds", c.adTiming.interstitialSeconds, 0, kLongest, true),
                         numberField("interstitialMinPlaySeconds", c.adTiming.interstitialMinPlaySeconds, 0, kLongest, false),
                         numberField("interstitialGapSeconds", c.adTiming.interstitialGapSeconds, 0, kLongest, false)},
                        kUnknown);
    };
    // Any identifier name: the game says which ones it misses.
    auto serviceIds = [&](const ContentValue& v) {
        if (!v.isObject()) return v.fields({});
        for (const std::string& name : v.keys()) {
            std::string id;
            const ContentValue one = v.member(name);
            if (!one.text(id)) return false;
            if (id.empty()) return one.fail("must not be empty");
            // Entries are merged one by one: base {a: 1, b: 2} with text {b: 3} gives {a: 1, b:
            // 3}. The text can replace or add an identifier but not remove one.
            c.serviceIds[name] = id;
        }
        return true;
    };
    ServicesConfigLoad load;
    // The answer starts as base, so the error path below only has to add the message.
    load.config = base;
    if (reader.root().fields({{"network", network}, textField("storePageUrl", c.storePageUrl), {"playerName", playerName},
                              {"ads", ads}, {"adTestIds", adTestIds}, {"adTiming", adTiming}, {"serviceIds", serviceIds}},
                             kUnknown))
        load.config = std::move(c);
    else
        load.error = reader.error();
    return load;
}

} // namespace

ServicesConfigLoad parseServicesConfig(std::string_view text, const ServicesConfig& base, std::string_view source) {
    return readServicesConfig(ContentReader(text, std::string(source)), base);
}

ServicesConfigLoad loadServicesConfigFile(const std::filesystem::path& file, const ServicesConfig& base) {
    return readServicesConfig(ContentReader::fromFile(file), base);
}

} // namespace rr

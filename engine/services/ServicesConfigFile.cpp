#include "engine/services/ServicesConfigFile.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace rr {

namespace {

using nlohmann::json;

// A value as it stands in the text, for messages (bytes that are not UTF-8 are replaced).
std::string shown(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

struct Reader {
    std::string_view source;
    std::string error;

    bool fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = std::string(source) + ": \"" + path + "\" " + what;
        return false;
    }

    bool object(const json& j, const std::string& path) {
        return j.is_object() || fail(path, "must be an object, found " + std::string(j.type_name()));
    }

    bool text(const json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return fail(path, "must be a string, found " + std::string(j.type_name()));
        out = j.get<std::string>();
        return true;
    }

    bool number(const json& j, const std::string& path, double lo, double hi, bool openLow, double& out) {
        if (!j.is_number()) return fail(path, "must be a number, found " + std::string(j.type_name()));
        double v = j.get<double>();
        bool below = openLow ? v <= lo : v < lo;
        if (!std::isfinite(v) || below || v > hi) {
            std::ostringstream range;
            range << (openLow ? "above " : "from ") << lo << " to " << hi;
            return fail(path, "must be " + range.str() + ", found " + shown(j));
        }
        out = v;
        return true;
    }

    // Every key of j must be one of the fields; each present one is read by its reader.
    using Field = std::pair<const char*, std::function<bool(const json&, const std::string&)>>;
    bool fields(const json& j, const std::string& path, std::initializer_list<Field> known) {
        if (!object(j, path)) return false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string key = path.empty() ? it.key() : path + "." + it.key();
            bool found = false;
            for (const Field& f : known)
                if (it.key() == f.first) {
                    found = true;
                    if (!f.second(it.value(), key)) return false;
                }
            if (!found) return fail(key, "is not a setting of the services configuration");
        }
        return true;
    }
};

} // namespace

const char* networkModeName(NetworkMode mode) {
    switch (mode) {
    case NetworkMode::Online: return "online";
    case NetworkMode::Offline: return "offline";
    case NetworkMode::System: break;
    }
    return "system";
}

ServicesConfigLoad parseServicesConfig(std::string_view text, const ServicesConfig& base, std::string_view source) {
    ServicesConfigLoad load;
    load.config = base;
    json root = json::parse(text.begin(), text.end(), nullptr, false, true);
    if (root.is_discarded()) {
        load.error = std::string(source) + ": not valid JSON";
        return load;
    }
    ServicesConfig c = base;
    Reader r{source, {}};
    auto str = [&r](std::string& out) {
        return [&r, &out](const json& j, const std::string& p) { return r.text(j, p, out); };
    };
    auto num = [&r](double& out, double lo, double hi, bool openLow) {
        return [&r, &out, lo, hi, openLow](const json& j, const std::string& p) {
            return r.number(j, p, lo, hi, openLow, out);
        };
    };
    constexpr double kLongest = 3600;  // an hour: anything longer is a slip of the pen
    bool ok = r.fields(root, "",
        {
            {"network",
             [&](const json& j, const std::string& p) {
                 std::string mode;
                 if (!r.text(j, p, mode)) return false;
                 if (mode == "system") c.network = NetworkMode::System;
                 else if (mode == "online") c.network = NetworkMode::Online;
                 else if (mode == "offline") c.network = NetworkMode::Offline;
                 else return r.fail(p, "must be \"system\", \"online\" or \"offline\", found " + shown(j));
                 return true;
             }},
            {"storePageUrl", str(c.storePageUrl)},
            {"playerName",
             [&](const json& j, const std::string& p) {
                 if (!r.text(j, p, c.playerName)) return false;
                 return !c.playerName.empty() || r.fail(p, "must not be empty");
             }},
            {"ads",
             [&](const json& j, const std::string& p) {
                 return r.fields(j, p,
                                 {{"banner", str(c.ads.banner)},
                                  {"interstitial", str(c.ads.interstitial)},
                                  {"rewardDie", str(c.ads.rewardDie)},
                                  {"rewardMain", str(c.ads.rewardMain)},
                                  {"rewardDouble", str(c.ads.rewardDouble)},
                                  {"rewardShop", str(c.ads.rewardShop)}});
             }},
            {"adTestIds",
             [&](const json& j, const std::string& p) {
                 return r.fields(j, p,
                                 {{"banner", str(c.adTestIds.banner)},
                                  {"interstitial", str(c.adTestIds.interstitial)},
                                  {"rewarded", str(c.adTestIds.rewarded)}});
             }},
            {"adTiming",
             [&](const json& j, const std::string& p) {
                 return r.fields(j, p,
                                 {{"loadSeconds", num(c.adTiming.loadSeconds, 0, kLongest, false)},
                                  {"fillRate", num(c.adTiming.fillRate, 0, 1, false)},
                                  {"rewardedSeconds", num(c.adTiming.rewardedSeconds, 0, kLongest, true)},
                                  {"interstitialSeconds", num(c.adTiming.interstitialSeconds, 0, kLongest, true)},
                                  {"interstitialMinPlaySeconds", num(c.adTiming.interstitialMinPlaySeconds, 0, kLongest, false)},
                                  {"interstitialGapSeconds", num(c.adTiming.interstitialGapSeconds, 0, kLongest, false)}});
             }},
            {"serviceIds",
             [&](const json& j, const std::string& p) {
                 if (!r.object(j, p)) return false;
                 for (auto it = j.begin(); it != j.end(); ++it) {
                     std::string id;
                     if (!r.text(it.value(), p + "." + it.key(), id)) return false;
                     if (id.empty()) return r.fail(p + "." + it.key(), "must not be empty");
                     c.serviceIds[it.key()] = id;
                 }
                 return true;
             }},
        });
    if (!ok) {
        load.error = r.error;
        return load;
    }
    load.config = std::move(c);
    return load;
}

ServicesConfigLoad loadServicesConfigFile(const std::filesystem::path& file, const ServicesConfig& base) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ServicesConfigLoad load;
        load.config = base;
        load.error = file.string() + ": cannot be read";
        return load;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseServicesConfig(text.str(), base, file.string());
}

} // namespace rr

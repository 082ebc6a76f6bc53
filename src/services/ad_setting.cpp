/*
 * Turns a built-in name or a JSON text into the setting the network runs on. Small checked readers
 * throw a SettingError that names the offending field, and parseAdNetworkSetting turns it into an
 * error text and an empty result, so a half-read setting never gets out. Format and unit entries
 * are completed from the defaults while parsing, so a lookup later picks one whole entry and
 * merges nothing.
 */
#include "services/ad_setting.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace services {

namespace {
using nlohmann::json;

// Thrown inside the parser with a message that names the field; caught at the top.
struct SettingError {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SettingError{where + ": " + what};
}

// Refuses unknown fields, so a misspelled one is reported rather than quietly leaving its default
// in place. It also proves `j` is an object, which the lookups after it rely on.
void onlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(where, "should be an object");
    const std::set<std::string> known(keys.begin(), keys.end());
    for (const auto& [key, value] : j.items())
        if (!known.contains(key)) fail(where, std::string("unknown field \"").append(key) + "\"");
}

// Both bounds are allowed. Written as a negated test so that NaN, which fails every comparison,
// would be refused too.
double number(const json& j, const std::string& where, double lo, double hi) {
    if (!j.is_number()) fail(where, "should be a number");
    const double v = j.get<double>();
    if (!(v >= lo && v <= hi))
        fail(where, std::string("should be from ").append(std::to_string(lo)) + " to " +
                        std::to_string(hi));
    return v;
}

bool boolean(const json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "should be true or false");
    return j.get<bool>();
}

std::string text(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "should be a string");
    return j.get<std::string>();
}

constexpr double kLongest = 3600;  // seconds; a longer latency is a typing slip

// `base` is a copy that the given fields overwrite, and the rest keep their values. With a base
// fill of 0.5, an entry holding only "latency": 2 gives a fill of 0.5 and both latencies 2.
AdUnitFigures figures(const json& j, const std::string& where, AdUnitFigures base) {
    onlyKeys(j, where, {"fill", "latency", "error", "show_failure", "watch"});
    if (j.contains("fill")) base.fillChance = number(j["fill"], where + ".fill", 0, 1);
    if (j.contains("latency")) {
        const json& l = j["latency"];
        if (l.is_number()) {
            base.latencyMin = base.latencyMax = number(l, where + ".latency", 0, kLongest);
        } else if (l.is_array() && l.size() == 2) {
            base.latencyMin = number(l[0], where + ".latency[0]", 0, kLongest);
            // The least latency serves as the lower bound here, so [4, 1] is refused and
            // latencyMax is never below latencyMin.
            base.latencyMax = number(l[1], where + ".latency[1]", base.latencyMin, kLongest);
        } else {
            fail(where + ".latency", "should be seconds or [least, most]");
        }
    }
    if (j.contains("error")) base.error = text(j["error"], where + ".error");
    if (j.contains("show_failure"))
        base.showFailure = number(j["show_failure"], where + ".show_failure", 0, 1);
    if (j.contains("watch")) base.watchToEnd = boolean(j["watch"], where + ".watch");
    return base;
}

// The format keys a file may use. Unit keys are free text and are not checked against anything.
const std::set<std::string> kFormats = {"banner",   "medium_banner",         "interstitial",
                                        "rewarded", "rewarded_interstitial", "app_open"};

AdNetworkSetting fromJson(const json& j, const std::string& origin) {
    onlyKeys(j, origin,
             {"defaults", "formats", "units", "adapters", "start_seconds", "analytics_available",
              "publisher"});
    AdNetworkSetting s;
    s.name = origin;
    s.adapters = defaultAdapters();
    // Must come before formats and units, which start from `s.defaults`. The order of the fields
    // in the file itself does not matter.
    if (j.contains("defaults")) s.defaults = figures(j["defaults"], origin + ": defaults", {});
    if (const auto f = j.find("formats"); f != j.end()) {
        if (!f->is_object()) fail(origin + ": formats", "should be an object");
        for (const auto& [key, value] : f->items()) {
            const std::string where = origin + ": formats." + key;
            if (!kFormats.contains(key)) fail(where, "is not a format");
            s.formats[key] = figures(value, where, s.defaults);
        }
    }
    if (const auto u = j.find("units"); u != j.end()) {
        if (!u->is_object()) fail(origin + ": units", "should be an object");
        // A unit starts from the defaults, not from its format's entry. If the defaults fill at 1
        // and "banner" at 0, a banner unit that gives only a latency fills at 1.
        for (const auto& [key, value] : u->items())
            s.units[key] = figures(value, origin + ": units." + key, s.defaults);
    }
    if (const auto a = j.find("adapters"); a != j.end()) {
        if (!a->is_array()) fail(origin + ": adapters", "should be a list");
        // A given list replaces the default adapters instead of adding to them, and an empty list
        // leaves none.
        s.adapters.clear();
        for (std::size_t i = 0; i < a->size(); ++i) {
            const std::string where =
                std::string(origin).append(": adapters[").append(std::to_string(i)) + "]";
            const json& e = (*a)[i];
            onlyKeys(e, where, {"name", "state", "description"});
            // Only the name is required: without "state" the adapter is Ready, and without
            // "description" that text is empty.
            AdapterStatus st;
            if (!e.contains("name")) fail(where, "has no \"name\"");
            st.name = text(e["name"], where + ".name");
            if (e.contains("state"))
                st.state = static_cast<int>(number(e["state"], where + ".state", 0, 1));
            if (e.contains("description"))
                st.description = text(e["description"], where + ".description");
            s.adapters.push_back(std::move(st));
        }
    }
    if (j.contains("start_seconds"))
        s.startSeconds = number(j["start_seconds"], origin + ": start_seconds", 0, kLongest);
    if (j.contains("analytics_available"))
        s.analyticsAvailable = boolean(j["analytics_available"], origin + ": analytics_available");
    if (const auto p = j.find("publisher"); p != j.end()) {
        const std::string where = origin + ": publisher";
        onlyKeys(*p, where,
                 {"ads_off", "child_directed", "min_interstitial_seconds", "app_open_off"});
        if (p->contains("ads_off")) s.publisher.adsOff = boolean((*p)["ads_off"], where);
        if (p->contains("child_directed"))
            s.publisher.childDirected = boolean((*p)["child_directed"], where);
        if (p->contains("min_interstitial_seconds"))
            s.publisher.minInterstitialSeconds =
                number((*p)["min_interstitial_seconds"], where, 0, kLongest);
        if (p->contains("app_open_off"))
            s.publisher.appOpenOff = boolean((*p)["app_open_off"], where);
    }
    return s;
}
}  // namespace

// The unit's entry wins, then the format's, then the defaults. The result is a reference into this
// setting, so it must not be kept after the setting is replaced or changed.
const AdUnitFigures& AdNetworkSetting::figuresFor(std::string_view format,
                                                  std::string_view unit) const {
    if (auto it = units.find(std::string(unit)); it != units.end()) return it->second;
    if (auto it = formats.find(std::string(format)); it != formats.end()) return it->second;
    return defaults;
}

std::vector<AdapterStatus> defaultAdapters() {
    return {{"HouseAds.MobileAds", AdapterStatus::Ready, "Ready"},
            {"HouseAds.MediationPartner", AdapterStatus::NotReady, "Adapter not installed"}};
}

std::optional<AdNetworkSetting> parseAdNetworkSetting(std::string_view text,
                                                      std::string_view origin, std::string& error) {
    // The second handler covers malformed JSON text, which the library reports with its own
    // exceptions. `error` is written only on failure.
    try {
        return fromJson(json::parse(text), std::string(origin));
    } catch (const SettingError& e) {
        error = e.message;
    } catch (const json::exception& e) {
        error = std::string(origin).append(": ").append(e.what());
    }
    return std::nullopt;
}

// The built-in names are compared before any file is opened, so a file called "fill" in the
// working folder can be reached only by a path such as "./fill". For those names `error` is left
// untouched.
std::optional<AdNetworkSetting> adNetworkSetting(std::string_view nameOrPath, std::string& error) {
    AdNetworkSetting s;
    s.name = std::string(nameOrPath);
    s.adapters = defaultAdapters();
    if (nameOrPath == "none") {
        s.defaults.fillChance = 0;
        s.defaults.latencyMin = s.defaults.latencyMax = 0.5;
        return s;
    }
    if (nameOrPath == "fill") return s;  // the defaults: every load fills after 0.5 s
    if (nameOrPath == "flaky") {
        s.defaults.fillChance = 0.5;
        s.defaults.latencyMin = 0.1;
        s.defaults.latencyMax = 4.0;
        s.defaults.showFailure = 0.2;
        return s;
    }
    std::ifstream in{std::string(nameOrPath)};
    if (!in) {
        error = std::string("cannot read the ad setting '").append(nameOrPath) +
                "' (not none, fill, flaky or a readable file)";
        return std::nullopt;
    }
    // An empty file yields empty text, which is not valid JSON, so it ends as a parse error and
    // not as a default setting.
    std::ostringstream buf;
    buf << in.rdbuf();
    return parseAdNetworkSetting(buf.str(), nameOrPath, error);
}

}  // namespace services

/*
 * Reads the ad unit configuration from JSON and builds the identifier records from it.
 * readAdUnitConfig loads the text, parseAdUnitConfig parses it, and fromJson checks and copies
 * each field through the helpers field and position. The helpers report a bad field by throwing,
 * and parseAdUnitConfig turns that into an error text and an empty result, so a caller gets either
 * a complete configuration or none.
 */
#include "game/ads/ad_ids.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace game {

namespace {
using nlohmann::json;

// Not derived from std::exception, so it needs its own catch clause; parseAdUnitConfig has it, and
// fromJson should not be called without one.
struct ConfigError {
    std::string message;
};

// Returns a reference into the JSON document, so the caller must copy it while the document lives.
// Only the type is checked: an empty string passes.
const std::string& field(const json& j, const std::string& where, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) throw ConfigError{where + ": field \"" + key + "\" is missing"};
    if (!it->is_string()) throw ConfigError{where + ": field \"" + key + "\" should be a string"};
    return it->get_ref<const std::string&>();
}

AdPosition position(const json& j, const std::string& where, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) throw ConfigError{where + ": field \"" + key + "\" is missing"};
    // The type test must come first, because get<int>() throws on a string. 4 is accepted as
    // BottomLeft, while 7, 4.0 and "4" are refused. The bounds match AdPosition, so the cast below
    // yields a named member.
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 6)
        throw ConfigError{where + ": field \"" + key + "\" should be an ad position 0 to 6"};
    return static_cast<AdPosition>(it->get<int>());
}

AdUnitConfig fromJson(const json& j, const std::string& origin) {
    if (!j.is_object()) throw ConfigError{origin + ": should be an object"};
    AdUnitConfig c;
    const auto testAds = j.find("test_ads");
    if (testAds == j.end() || !testAds->is_boolean())
        throw ConfigError{origin + ": field \"test_ads\" should be true or false"};
    c.testAds = testAds->get<bool>();
    c.banner1 = position(j, origin, "banner1");
    c.banner2 = position(j, origin, "banner2");
    const auto prod = j.find("production");
    if (prod == j.end() || !prod->is_object())
        throw ConfigError{origin + ": field \"production\" should be an object"};
    const std::string p = origin + ": production";
    AD_IDs& ids = c.production;
    // Pairs each JSON key with the member it fills. The keys must match the file letter for
    // letter, "Intersitial" included.
    const std::vector<std::pair<const char*, std::string*>> fields = {
        {"BackupId", &ids.BackupId},
        {"Backup_Interstitial_ID", &ids.Backup_Interstitial_ID},
        {"Backup_Rewarded_Ad", &ids.Backup_Rewarded_Ad},
        {"AdNetworkAppID", &ids.AdNetworkAppID},
        {"Intersitial", &ids.Intersitial},
        {"Rewarded_Ad", &ids.Rewarded_Ad},
        {"Interstitial_Rewarded_Ad", &ids.Interstitial_Rewarded_Ad},
        {"AppOpen_Ad", &ids.AppOpen_Ad},
        {"Banner_1_ME", &ids.Banner_1_ME},
        {"Banner_1_LE", &ids.Banner_1_LE},
        {"Banner_2_ME", &ids.Banner_2_ME},
        {"Banner_2_LE", &ids.Banner_2_LE},
        {"Big_Banner_ME", &ids.Big_Banner_ME},
        {"Big_Banner_LE", &ids.Big_Banner_LE},
    };
    // The first missing or mistyped field throws and leaves the half-filled c behind, so it never
    // reaches a caller.
    for (const auto& [key, target] : fields) *target = field(*prod, p, key);
    const auto test = j.find("test");
    if (test == j.end() || !test->is_object())
        throw ConfigError{origin + ": field \"test\" should be an object"};
    const std::string t = origin + ": test";
    c.test.AdNetworkAppID = field(*test, t, "AdNetworkAppID");
    c.test.Intersitial = field(*test, t, "Intersitial");
    c.test.Rewarded_Ad = field(*test, t, "Rewarded_Ad");
    c.test.Interstitial_Rewarded_Ad = field(*test, t, "Interstitial_Rewarded_Ad");
    c.test.AppOpen_Ad = field(*test, t, "AppOpen_Ad");
    c.test.Banner = field(*test, t, "Banner");
    return c;
}
}  // namespace

AD_IDs TestAdIds::record() const {
    AD_IDs r;
    r.AdNetworkAppID = AdNetworkAppID;
    r.Intersitial = Intersitial;
    r.Rewarded_Ad = Rewarded_Ad;
    r.Interstitial_Rewarded_Ad = Interstitial_Rewarded_Ad;
    r.AppOpen_Ad = AppOpen_Ad;
    // The list holds pointers so that the loop writes into r itself; a list of strings would fill
    // copies.
    for (std::string* b : {&r.Banner_1_ME, &r.Banner_1_LE, &r.Banner_2_ME, &r.Banner_2_LE,
                           &r.Big_Banner_ME, &r.Big_Banner_LE})
        *b = Banner;
    return r;
}

AdUnitConfig& adUnitConfig(eng::World& world) {
    return world.statics<AdUnitConfig>();
}

std::optional<AdUnitConfig> parseAdUnitConfig(std::string_view text, std::string_view origin,
                                              std::string& error) {
    try {
        return fromJson(json::parse(text), std::string(origin));
    } catch (const ConfigError& e) {
        // This message already starts with the origin, put there by fromJson. The library's own
        // errors below lack it, so it is added there.
        error = e.message;
    } catch (const json::exception& e) {
        error = std::string(origin).append(": ").append(e.what());
    }
    return std::nullopt;
}

std::optional<AdUnitConfig> readAdUnitConfig(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the ad unit configuration '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream buf;
    // An empty file gives an empty text, which json::parse rejects, so it ends as an error and not
    // as an empty configuration.
    buf << in.rdbuf();
    return parseAdUnitConfig(buf.str(), path, error);
}

}  // namespace game

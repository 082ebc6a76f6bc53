/*
 * Turns a run's ad options into a configured ad network and analytics service, and sums up the
 * network's figures when the run ends. The setting is parsed and the identifier file read before
 * either service is touched, so a returned exit code means neither was configured. All lasting
 * state sits in the world, which is why adFiguresLine needs only the world that setUpAds was
 * given.
 */
#include "app/ad_setup.h"

#include <filesystem>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ad_ids.h"
#include "game/ads/banner_slots.h"
#include "services/ad_network.h"
#include "services/analytics_service.h"

namespace frontend {
namespace fs = std::filesystem;

std::string adSettingOf(const RunOptions& o) {
    if (!o.ads.empty()) return o.ads;
    return o.headless ? "none" : "fill";
}

std::optional<int> setUpAds(eng::World& world, const RunOptions& o, const std::string& dataDir,
                            const std::string& assetDir, std::ostream& err) {
    std::string error;
    auto setting = services::adNetworkSetting(adSettingOf(o), error);
    if (!setting) {
        err << "salon: --ads: " << error << "\n";
        return kExitUsage;
    }
    const std::string idFile = (fs::path(assetDir) / "ads" / "ad_units.json").string();
    std::error_code ec;
    // With the error code, a path whose status cannot be had counts as absent instead of throwing,
    // and takes the branch that only logs.
    if (fs::exists(idFile, ec)) {
        auto config = game::readAdUnitConfig(idFile, error);
        if (!config) {
            err << "salon: missing or corrupt asset: " << error << "\n";
            return kExitAsset;
        }
        game::adUnitConfig(world) = std::move(*config);
    } else {  // an assets folder without ads: every unit identifier stays empty
        world.log().write("salon: no ad unit identifiers at '" + idFile + "'; they stay empty");
    }
    auto& analytics = services::analytics(world);
    analytics.setFile(fs::path(dataDir) / "analytics.jsonl");
    analytics.setAvailable(setting->analyticsAvailable);
    // The name is logged before configure, which takes the setting by move.
    world.log().write("salon: ads from the network setting '" + setting->name + "'");
    services::adNetwork(world).configure(std::move(*setting), o.seed);
    return std::nullopt;
}

std::string adFiguresLine(eng::World& world) {
    const services::NetworkFigures& f = services::adNetwork(world).figures();
    const game::BannerSlotStates& s = game::bannerSlotStates(world);
    const int fellBack = s.first.lowMode + s.second.lowMode + s.medium.lowMode;
    return std::string("ads: ")
        .append(std::to_string(f.loads))
        .append(" banner loads, ")
        .append(std::to_string(f.fills))
        .append(" filled, ")
        .append(std::to_string(f.failures))
        .append(" failed; ")
        .append(std::to_string(fellBack))
        .append(" of 3 banner slots fell back to their low-eCPM unit");
}

// Runs on each way out of the scope that holds it, early returns included, so the world must
// outlive this object.
AdFiguresAtEnd::~AdFiguresAtEnd() {
    world_.log().write(adFiguresLine(world_));
}

}  // namespace frontend

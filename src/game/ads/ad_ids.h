// The ad unit identifiers: the record every load request reads, and the configuration it is
// chosen from (assets/ads/ad_units.json): the production identifiers, the ad network's
// public test identifiers (one banner identifier for all six banner fields), whether the
// test ones are used, and where the two small banners sit.
//
// The configuration of a run is a per-run static (adUnitConfig(world)), set by the app from
// the file before the first scene; a run that set none uses an empty one (empty identifiers,
// production mode, banners bottom-left and bottom-right).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/ads/ad_slots.h"

namespace eng {
class World;
}

namespace game {

struct AD_IDs {
    std::string BackupId;
    std::string Backup_Interstitial_ID;
    std::string Backup_Rewarded_Ad;
    std::string AdNetworkAppID;
    std::string Intersitial;
    std::string Rewarded_Ad;
    std::string Interstitial_Rewarded_Ad;
    std::string AppOpen_Ad;
    std::string Banner_1_ME, Banner_1_LE;
    std::string Banner_2_ME, Banner_2_LE;
    std::string Big_Banner_ME, Big_Banner_LE;
    bool operator==(const AD_IDs&) const = default;
};

// The network's public test identifiers.
struct TestAdIds {
    std::string AdNetworkAppID;
    std::string Intersitial;
    std::string Rewarded_Ad;
    std::string Interstitial_Rewarded_Ad;
    std::string AppOpen_Ad;
    std::string Banner;
    // The record of test identifiers: the banner one in all six banner fields, the three
    // backup fields empty.
    AD_IDs record() const;
};

struct AdUnitConfig {
    AD_IDs production;
    TestAdIds test;
    bool testAds = false;
    AdPosition banner1 = AdPosition::BottomLeft;
    AdPosition banner2 = AdPosition::BottomRight;
};

// The run's configuration (see above).
AdUnitConfig& adUnitConfig(eng::World& world);

// Reads the configuration file; nothing, with the reason in `error`, when it cannot be read
// or a field is missing or of the wrong kind.
std::optional<AdUnitConfig> readAdUnitConfig(const std::string& path, std::string& error);
std::optional<AdUnitConfig> parseAdUnitConfig(std::string_view json, std::string_view origin,
                                              std::string& error);

}  // namespace game

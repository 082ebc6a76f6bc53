/*
 * Turns ad events into analytics names and reports them. LogSender looks the name up with
 * adEventName and passes it to Analytics_Log, which writes a debug line through Logging::Log and
 * then hands the name to the analytics service. The name table is tied to the enum by position
 * alone, so an entry inserted or dropped in the middle would shift the names after it.
 */
#include "game/ads/ad_events.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "services/analytics_service.h"

namespace game {

namespace {
// Indexed by the member's value; empty: the member has no event name. Analytics dashboards
// key on these names, so they stay exactly as they are (misspelling included).
constexpr std::array<std::string_view, kAdEventsCount> kNames = {
    "AdNetworkInitializing",
    "AdNetworkInitialized",
    "AdNetwork_iAd_LoadRequest_H_Ecpm",
    "AdNetwork_iAd_ShowCall_H_Ecpm",
    "AdNetwork_iAd_WillDisplay_H_Ecpm",
    "AdNetwork_iAd_Displayed_H_Ecpm",
    "AdNetwork_iAd_NoInventery_H_Ecpm",
    "AdNetwork_iAd_Closed_H_Ecpm",
    "",  // Interstitial_Loaded_High_Ecpm
    "AdNetwork_rAd_LoadRequest_H_Ecpm",
    "",  // 10 ShowRewarded_Ad_High_Ecpm
    "",  // 11 Rewarded_Ad_WillDisplay_High_Ecpm
    "",  // 12 Rewarded_Ad_Displayed_High_Ecpm
    "",  // 13 Rewarded_Ad_NoInventory_High_Ecpm
    "",  // 14 Rewarded_Ad_Closed_High_Ecpm
    "",  // 15 Rewarded_Ad_Loaded_High_Ecpm
    "",  // 16 RewardedAdReward_H_ECPM
    "AdNetwork_riAd_LoadRequest_H_Ecpm",
    "",  // 18 ShowRewardedInterstitialAd_H_ECPM
    "",  // 19 RewardedInterstitialNoInventory_H_ECPM
    "AdNetwork_riAd_Displayed_H_Ecpm",
    "",  // 21 RewardedInterstitialAdClosed_H_ECPM
    "",  // 22 RewardedInterstitialAdReward_H_ECPM
    "AdNetwork_AB_LoadRequest_M_Ecpm",
    "AdNetwork_AB_LoadRequest_L_Ecpm",
    "AdNetwork_AB_ShowCall_M_Ecpm",
    "AdNetwork_AB_ShowCall_L_Ecpm",
    "AdNetwork_AB_Loaded_M_Ecpm",
    "AdNetwork_AB_Loaded_L_Ecpm",
    "AdNetwork_AB_Displayed_M_Ecpm",
    "AdNetwork_AB_Displayed_L_Ecpm",
    "AdNetwork_AB_NoInventory_M_Ecpm",
    "AdNetwork_AB_NoInventory_L_Ecpm",
    "AdNetwork_MB_LoadRequest_M_Ecpm",
    "AdNetwork_MB_LoadRequest_L_Ecpm",
    "AdNetwork_MB_ShowCall_M_Ecpm",
    "AdNetwork_MB_ShowCall_L_Ecpm",
    "AdNetwork_MB_Loaded_M_Ecpm",
    "AdNetwork_MB_Loaded_L_Ecpm",
    "AdNetwork_MB_Displayed_M_Ecpm",
    "AdNetwork_MB_Displayed_L_Ecpm",
    "AdNetwork_MB_NoInventory_M_Ecpm",
    "AdNetwork_MB_NoInventory_L_Ecpm",
};
}  // namespace

std::optional<std::string_view> adEventName(AdEvents event) {
    const int v = static_cast<int>(event);
    // An enum class can hold a value with no member, so the range is tested before indexing. Value
    // 20 gives "AdNetwork_riAd_Displayed_H_Ecpm", 21 has an empty entry and 43 is out of range;
    // the last two both return nothing.
    if (v < 0 || v >= kAdEventsCount) return std::nullopt;
    const std::string_view name = kNames[static_cast<std::size_t>(v)];
    if (name.empty()) return std::nullopt;
    // The view points at a string literal, so callers may keep it for the whole run.
    return name;
}

void LogSender(eng::World& world, AdEvents Log) {
    if (const auto name = adEventName(Log)) Analytics_Log(world, *name);
}

void Analytics_Log(eng::World& world, std::string_view log) {
    Logging::Log(world, std::string("ADLOG -> ").append(log));
    // Outside the reach of the Logs flag: silencing the debug log does not stop the event.
    services::analytics(world).logEvent(log);
}

void Logging::Log(eng::World& world, std::string_view message) {
    // The flag works in reverse of its name: true silences. It starts false in AdsManagerStatics,
    // so lines are written until something sets it.
    if (!AdsManager::Logs(world)) world.log().write(message);
}

}  // namespace game

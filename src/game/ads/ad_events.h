// The shared words of the ad code: the load status of a format, the ad events reported to
// analytics (each with its fixed event name, or none), and the two ways of reporting them.
//
// LogSender(world, e) sends e's event name through Analytics_Log; a member without a name
// (or a value outside the list) sends nothing and writes nothing. Analytics_Log writes
// "ADLOG -> " + name through Logging::Log (silenced by AdsManager::Logs) and always sends
// the event to the analytics service.
#pragma once

#include <optional>
#include <string_view>

namespace eng {
class World;
}

namespace game {

enum class AdsStatus : int { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

enum class AdEvents : int {
    Initializing = 0,
    Initialized = 1,
    LoadInterstitial_High_Ecpm = 2,
    ShowInterstitial_High_Ecpm = 3,
    Interstitial_WillDisplay_High_Ecpm = 4,
    Interstitial_Displayed_High_Ecpm = 5,
    Interstitial_NoInventory_High_Ecpm = 6,
    Interstitial_Closed_High_Ecpm = 7,
    Interstitial_Loaded_High_Ecpm = 8,
    LoadRewarded_Ad_High_Ecpm = 9,
    ShowRewarded_Ad_High_Ecpm = 10,
    Rewarded_Ad_WillDisplay_High_Ecpm = 11,
    Rewarded_Ad_Displayed_High_Ecpm = 12,
    Rewarded_Ad_NoInventory_High_Ecpm = 13,
    Rewarded_Ad_Closed_High_Ecpm = 14,
    Rewarded_Ad_Loaded_High_Ecpm = 15,
    RewardedAdReward_H_ECPM = 16,
    LoadRewardedInterstitialAd_H_ECPM = 17,
    ShowRewardedInterstitialAd_H_ECPM = 18,
    RewardedInterstitialNoInventory_H_ECPM = 19,
    RewardedInterstitialAdDisplayed_H_ECPM = 20,
    RewardedInterstitialAdClosed_H_ECPM = 21,
    RewardedInterstitialAdReward_H_ECPM = 22,
    SmallBanner_Load_MediumEcpm = 23,
    SmallBanner_Load_LowEcpm = 24,
    SmallBanner_Show_MediumEcpm = 25,
    SmallBanner_Show_LowEcpm = 26,
    SmallBannner_Loaded_MediumEcpm = 27,
    SmallBanner_Loaded_LowEcpm = 28,
    SmallBanner_Displayed_MediumEcpm = 29,
    SmallBanner_Displayed_LowEcpm = 30,
    SmallBanner_NoInventory_MediumEcpm = 31,
    SmallBanner_NoInventory_LowEcpm = 32,
    MediumBanner_Load_MediumEcpm = 33,
    MediumBanner_Load_LowEcpm = 34,
    MediumBanner_Show_MediumEcpm = 35,
    MediumBanner_Show_LowEcpm = 36,
    MediumBanner_Loaded_MediumEcpm = 37,
    MediumBanner_Loaded_LowEcpm = 38,
    MediumBanner_Displayed_MediumEcpm = 39,
    MediumBanner_Displayed_LowEcpm = 40,
    MediumBanner_NoInventory_MediumEcpm = 41,
    MediumBanner_NoInventory_LowEcpm = 42,
};
inline constexpr int kAdEventsCount = 43;

// The event name of a member, or nothing for a member without one (or a value outside 0..42).
std::optional<std::string_view> adEventName(AdEvents event);

void LogSender(eng::World& world, AdEvents Log);
void Analytics_Log(eng::World& world, std::string_view log);

namespace Logging {
// Writes `message` to the debug log unless AdsManager::Logs is set.
void Log(eng::World& world, std::string_view message);
}  // namespace Logging

}  // namespace game

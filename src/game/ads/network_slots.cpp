/*
 * Answers the queries that need the manager itself: the start-up state comes straight from it,
 * while modes and banner flags are looked up through its world on each call, so no copy here can
 * go stale.
 */
#include "game/ads/network_slots.h"

#include "game/ads/ads_manager.h"

namespace game {

bool NetworkSlots::sdkStarted() const {
    return manager_.initialized();
}
bool NetworkSlots::interstitialPrimary() const {
    return fullScreenStates(manager_.world()).Interstitial_HighEcpm;
}
bool NetworkSlots::rewardedPrimary() const {
    return fullScreenStates(manager_.world()).RewardVideo_High_Ecpm;
}
bool NetworkSlots::isSmallBannerLoadedFirst() const {
    return bannerSlotStates(manager_.world()).first.loaded;
}
bool NetworkSlots::isSmallBannerLoadedSecond() const {
    return bannerSlotStates(manager_.world()).second.loaded;
}
bool NetworkSlots::isMediumBannerLoaded() const {
    return bannerSlotStates(manager_.world()).medium.loaded;
}

}  // namespace game

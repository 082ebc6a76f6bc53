// The ad slots served by the simulated ad network: the banner slots (game/ads/banner_slots.h),
// the full-screen slots (game/ads/full_screen_slots.h) and the start-up state.
#pragma once

#include "game/ads/ad_slots.h"
#include "game/ads/banner_slots.h"
#include "game/ads/full_screen_slots.h"

namespace game {

class AdsManager;

// Adapter behind the AdSlots interface: it makes no decisions of its own, but passes each request
// to the banner or the full-screen member, which do the work and keep the handles.
class NetworkSlots : public AdSlots {
  public:
    // Both members receive the same manager. It is held by reference, so it has to outlive this
    // object.
    explicit NetworkSlots(AdsManager& manager)
        : manager_(manager), banners(manager), fullScreen(manager) {}

    bool sdkStarted() const override;

    void LoadAppOpenAd() override { fullScreen.LoadAppOpenAd(); }
    void LoadInterAd() override { fullScreen.LoadInterAd(); }
    void LoadRewardedInterstitial() override { fullScreen.LoadRewardedInterstitial(); }
    void LoadRewarded_Ad() override { fullScreen.LoadRewarded_Ad(); }
    void OnAppStateChanged(int state) override { fullScreen.OnAppStateChanged(state); }

    // Held only means that the handle is not null. Whether the ad can be shown now is a separate
    // question, answered by interstitialShowable, so a held ad may still be unshowable.
    bool interstitialHeld() const override {
        return static_cast<bool>(fullScreen.Interstitial_High_Ecpm);
    }
    bool interstitialShowable() const override { return fullScreen.interstitialShowable(); }
    // Defined in the .cpp, because reading the mode goes through the manager's world and needs the
    // full AdsManager type.
    bool interstitialPrimary() const override;
    void showInterstitial() override { fullScreen.showInterstitial(); }

    bool rewardedPrimary() const override;
    bool rewardedHeld() const override { return static_cast<bool>(fullScreen.rewardBasedVideo); }
    bool rewardedShowable() const override { return fullScreen.rewardedShowable(); }
    bool rewardedInterstitialReady() const override {
        return fullScreen.rewardedInterstitialReady();
    }
    void ShowRewardedAd() override { fullScreen.ShowRewardedAd(); }
    void ShowRewardedInterstitialAd() override { fullScreen.ShowRewardedInterstitialAd(); }
    // The app-open ad has no show request here; its only inputs through this class are its load
    // and OnAppStateChanged.
    bool appOpenHeld() const override { return static_cast<bool>(fullScreen.appOpenAd); }

    void Load_Banner1() override { banners.Load_Banner1(); }
    void Load_Banner2() override { banners.Load_Banner2(); }
    void Load_M_Banner() override { banners.Load_M_Banner(); }
    void Show_Banner1() override { banners.Show_Banner1(); }
    void Hide_Banner1() override { banners.Hide_Banner1(); }
    void Show_Banner2() override { banners.Show_Banner2(); }
    void Hide_Banner2() override { banners.Hide_Banner2(); }
    void ShowMediumBanner(AdPosition pos) override { banners.ShowMediumBanner(pos); }
    void HideMediumBannerEvent() override { banners.HideMediumBannerEvent(); }
    void Destroy_Banner1() override { banners.Destroy_Banner1(); }
    void Destroy_Banner2() override { banners.Destroy_Banner2(); }
    void DestroyMediumBanner() override { banners.DestroyMediumBanner(); }
    bool isSmallBannerLoadedFirst() const override;
    bool isSmallBannerLoadedSecond() const override;
    bool isMediumBannerLoaded() const override;

  private:
    AdsManager& manager_;

  public:
    // Constructed before `fullScreen` and destroyed after it, as members follow declaration order.
    BannerSlots banners;
    FullScreenSlots fullScreen;
};

}  // namespace game

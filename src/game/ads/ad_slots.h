// What the ad manager's requests ask of its ad slots: the banner slots with their fallback
// and the full-screen slots (interstitial, rewarded, rewarded interstitial, app open).
//
// This base is the state of a run in which no slot has received an ad: every query answers
// "no ad", the formats are in their primary mode and every show does nothing. The slots
// proper override it; the requests in AdsManager do not change when they arrive.
#pragma once

namespace game {

enum class AdPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

class AdSlots {
  public:
    virtual ~AdSlots() = default;

    // --- start-up
    virtual bool sdkStarted() const { return false; }

    // --- the first load of each format (issued by the manager's start-up, in this order)
    virtual void LoadAppOpenAd() {}
    virtual void Load_Banner1() {}
    virtual void Load_Banner2() {}
    virtual void Load_M_Banner() {}
    virtual void LoadInterAd() {}
    virtual void LoadRewardedInterstitial() {}
    virtual void LoadRewarded_Ad() {}
    // The app went to the background (0) or came back (1).
    virtual void OnAppStateChanged(int) {}

    // --- interstitial
    virtual bool interstitialHeld() const { return false; }
    virtual bool interstitialShowable() const { return false; }  // held and showable
    virtual bool interstitialPrimary() const { return true; }
    virtual void showInterstitial() {}

    // --- rewarded formats
    virtual bool rewardedPrimary() const { return true; }
    virtual bool rewardedHeld() const { return false; }
    virtual bool rewardedShowable() const { return false; }           // held and showable
    virtual bool rewardedInterstitialReady() const { return false; }  // held and loaded
    virtual void ShowRewardedAd() {}
    virtual void ShowRewardedInterstitialAd() {}

    // --- banners
    virtual void Show_Banner1() {}
    virtual void Hide_Banner1() {}
    virtual void Show_Banner2() {}
    virtual void Hide_Banner2() {}
    virtual void ShowMediumBanner(AdPosition) {}
    virtual void HideMediumBannerEvent() {}
    virtual void Destroy_Banner1() {}
    virtual void Destroy_Banner2() {}
    virtual void DestroyMediumBanner() {}
    virtual bool isSmallBannerLoadedFirst() const { return false; }
    virtual bool isSmallBannerLoadedSecond() const { return false; }
    virtual bool isMediumBannerLoaded() const { return false; }

    // --- app open
    virtual bool appOpenHeld() const { return false; }
};

}  // namespace game

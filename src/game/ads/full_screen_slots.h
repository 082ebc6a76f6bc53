// The four full-screen slots of the ad manager over the simulated network: interstitial,
// rewarded ad, rewarded interstitial and app-open ad; their load requests and guards, the
// load step through the network's queue, load results, the opened / closed / failed-to-show
// callbacks, the reloads (interstitial 3 s after a failure or a close, rewarded at once after
// a close, rewarded interstitial at once after a close, app open 2 s after a close or a failed
// show), the primary/backup modes of the interstitial and the rewarded ad with their hook
// lists, and the rewards.
//
// Statuses, modes and hook lists are per-run statics (fullScreenStates); the handles belong
// to the slots. Callbacks are tied to the slots' lifetime (never called once they are gone).
//
// Rewards reach AdsManager::RewardGranted (the stored NotifyReward): the rewarded ad's when
// the network reports it earned (possibly before the close), the rewarded interstitial's on
// close, earned or not. Each shown ad grants at most once, however its callbacks are ordered
// or repeated. The app-open ad shows only on a real return from the background: never over
// another full-screen ad, nor on the "return" from one of ours.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/ads/ad_events.h"
#include "game/ads/hook_list.h"
#include "services/full_screen_ad.h"

namespace game {

class AdsManager;

struct FullScreenStates {
    AdsStatus iAdStatus = AdsStatus::NotLoaded;
    bool Interstitial_HighEcpm = true;  // interstitial primary mode
    bool BackupAds = false;             // interstitial backup mode
    HookList Int_Backup;
    AdsStatus rAdStatus = AdsStatus::NotLoaded;
    bool RewardVideo_High_Ecpm = true;  // rewarded primary mode
    bool BackupRewarded = false;        // rewarded backup mode
    HookList RewardVideo_Backup;
    AdsStatus riAdStatus = AdsStatus::NotLoaded;
};
FullScreenStates& fullScreenStates(eng::World& world);

class FullScreenSlots {
  public:
    using Ad = std::shared_ptr<services::FullScreenAd>;

    explicit FullScreenSlots(AdsManager& manager);

    // --- interstitial
    void LoadInterAd();
    void BindIntersititialHighEcpmEvents();
    bool interstitialShowable() const;
    void showInterstitial();
    void OnInterstitialOpened();
    void OnInterstitialClosed();

    // --- rewarded ad
    void LoadRewarded_Ad();
    void BindRewardedEvents_H_Ecpm();
    bool rewardedShowable() const;
    void ShowRewardedAd();
    void OnRewardedOpened();
    void OnRewardedClosed();
    void OnRewardedFailedToShow(const std::string& error);
    // The earned-reward notification of the show numbered `show`.
    void OnRewardedEarned(int show);

    // --- rewarded interstitial
    void LoadRewardedInterstitial();
    void adLoadCallbackHighECPM();
    bool rewardedInterstitialReady() const;
    void ShowRewardedInterstitialAd();
    void OnRewardedInterstitialOpened();
    void OnRewardedInterstitialClosed();
    void OnRewardedInterstitialFailedToShow(const std::string& error);

    // --- app open
    void LoadAppOpenAd();
    void AppOpenEventHandlers();
    void OnAppStateChanged(int state);
    void ShowAppOpenAd();
    void OnAppOpenOpened();
    void OnAppOpenClosed();
    void OnAppOpenFailedToPresent(const std::string& error);
    bool isShowingAd() const { return isShowingAd_; }

    // Whether any of the four is on screen (the network's page).
    bool fullScreenOnScreen() const;

    Ad Interstitial_High_Ecpm;
    Ad rewardBasedVideo;
    Ad rewardedInterstitialAd;
    bool rewardedInterstitialHighECPMLoaded = false;
    Ad appOpenAd;

  private:
    FullScreenStates& states() const;
    void post(void (FullScreenSlots::*step)());
    void schedule(const char* name, double seconds, void (FullScreenSlots::*load)());
    void log(const std::string& line) const;
    // One grant for the show numbered `show` of a format (`granted` its last granted show).
    void grant(int show, int& granted, const char* what);
    eng::LifeWatch life() const { return life_; }

    AdsManager& manager_;
    bool isShowingAd_ = false;
    // Shows and grants, per rewarded format: a show is granted at most once.
    int rewardedShows_ = 0, rewardedGranted_ = 0;
    int riShows_ = 0, riGranted_ = 0;
    // Set while the app is in the background because one of our full-screen ads covers it:
    // its return is not a return from the background.
    bool backgroundUnderOurAd_ = false;
    eng::LifeHandle life_ = std::make_shared<eng::LifeToken>();
};

}  // namespace game

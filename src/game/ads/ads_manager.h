// The game's only way to advertising: interstitial breaks, reward requests, banner show and
// hide, and readiness queries. Every request has a safe no-ad path; no caller waits.
//
// One live instance per run (AdsManager::Instance); the first keeps its object (and the
// pause screen under it) across scene loads, a later duplicate destroys its own object.
// Every request is written to the run's ad service record (services::ads(world)).
//
// Start-up: as it is created the manager keeps the screen awake, chooses its identifiers
// (the network's test ones when Test_Ads is set, else Ad_Ids) and writes "isTest  True" or
// "isTest  False"; 1 s (scaled) after it starts, AdNetwork_Init starts the ad network. When
// the network reports ready an adapter whose name holds "ExampleClass" or "MobileAds", the
// start block marks the manager initialised, issues the first load of every format and
// subscribes to the app's trips to the background. It runs once per run: a later matching
// adapter (or a name holding both) only writes a line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ad_ids.h"
#include "game/ads/ad_slots.h"
#include "game/ads/inter_ad_calling.h"

namespace eng {
class World;
}

namespace game {

class AdsManager : public eng::Component {
  public:
    ENG_COMPONENT(AdsManager)

    using Delegate_Reward = std::function<void()>;
    using LoadingComplete = std::function<void()>;

    AdsManager();
    ~AdsManager() override;

    // The live instance of this run, or nullptr before one exists.
    static AdsManager* Instance(eng::World& world);
    // The reward callback of the latest reward request (run-scoped; never cleared). Store
    // a weakly bound callback (Component::bind) so it never reaches a destroyed scene.
    static Delegate_Reward& NotifyReward(eng::World& world);
    // Set: Logging::Log writes nothing (run-scoped, clear by default; nothing sets it).
    static bool& Logs(eng::World& world);

    eng::Ref<InterAd_Calling> Fake_load;  // the pause screen before an interstitial

    // --- identifiers and placement, set with the scene (game/ads/ad_ids.h)
    AD_IDs Ad_Ids;          // production identifiers
    bool Test_Ads = false;  // use the network's test identifiers instead
    TestAdIds Test_Ids;     // the network's test identifiers
    AD_IDs AD_NETWORK_ID;   // what every load reads; chosen as the manager is created
    AdPosition banner1 = AdPosition::BottomLeft;
    AdPosition banner2 = AdPosition::BottomRight;
    int App_Orientation = 0;  // passed with app-open loads (0 landscape)

    // --- start-up
    void AdNetwork_Init();
    void MediationAdapterConsent(std::string_view AdapterClassname);
    bool initialized() const { return isAdNetworkInitialized; }
    // How many times the start block has run (at most once a run).
    int startBlockRuns() const { return startBlockRuns_; }
    // Carrier data or a local network, by the platform and the ad service.
    bool online() const;

    // Online with a showable interstitial: hands `callback` and `fakeLoading` to the pause
    // screen and opens it. Otherwise calls `callback` (if any) before returning.
    void Show_Ad_Inter(LoadingComplete callback, bool fakeLoading);
    // Shows the interstitial now, without the pause screen, when one can be shown.
    void InterAd_Show();
    void ShowInterstitialAd() { InterAd_Show(); }
    // Stores the callback as NotifyReward and asks the rewarded ad and the rewarded
    // interstitial in turn (an empty rewarded slot in primary mode keeps the turn).
    void Show_Ad_Reward(Delegate_Reward _delegate);
    // The reward was granted: calls NotifyReward (used by the rewarded slots).
    void RewardGranted();

    void Show_BannerAd1();
    void Hide_BannerAd1();
    void Show_BannerAd2();
    void Hide_BannerAd2();
    void Show_BannerAd_Medium(AdPosition ad_pos);
    void Hide_BannerAd_Medium();
    void ShowBanner() { Show_BannerAd1(); }
    void Destroy_Banner1();
    void Destroy_Banner2();
    void DestroyMediumBanner();

    bool InterAdReady() const;
    bool IsRewardedAdReady() const;
    bool IsRewardedInterstitialAdReady() const;
    bool IsRewardAdReady() const { return IsRewardedAdReady() || IsRewardedInterstitialAdReady(); }
    bool IsBanner_1Ready() const;
    bool IsBanner_2Ready() const;
    bool IsBanner_MReady() const;
    bool IsAppopenAdAvailable() const;

    // The slots behind the requests (no ad anywhere until replaced).
    AdSlots& slots() { return *slots_; }
    void setSlots(std::unique_ptr<AdSlots> slots);
    // Which rewarded format the next reward request uses: 0 rewarded ad, 1 rewarded interstitial.
    int rewardTurn() const { return a; }

    void Awake() override;
    void Start() override;
    void check(eng::SceneCheck& check) const override;

  private:
    void startBlock();
    void adLog(std::string_view line);
    template <class F>
    void guarded(std::string_view what, F&& f);

    int a = 0;
    bool isAdNetworkInitialized = false;
    int startBlockRuns_ = 0;
    std::unique_ptr<AdSlots> slots_;
};

}  // namespace game

// The game's only way to advertising: interstitial breaks, reward requests, banner show and
// hide, and readiness queries. Every request has a safe no-ad path; no caller waits.
//
// One live instance per run (AdsManager::Instance); the first keeps its object (and the
// pause screen under it) across scene loads, a later duplicate destroys its own object.
// Every request is written to the run's ad service record (services::ads(world)).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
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
    // The switch for the "ADLOG -> " lines (run-scoped, on by default).
    static bool& Logs(eng::World& world);

    eng::Ref<InterAd_Calling> Fake_load;  // the pause screen before an interstitial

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
    void check(eng::SceneCheck& check) const override;

  private:
    void adLog(std::string_view line);
    template <class F>
    void guarded(std::string_view what, F&& f);

    int a = 0;
    std::unique_ptr<AdSlots> slots_;
};

}  // namespace game

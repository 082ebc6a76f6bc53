// The four full-screen slots over the simulated network: each format's guards, load results,
// modes and reloads, the rewards and the reward turn, the app-open ad on a return from the
// background, and the faults a full-screen ad could cause (a reward granted twice or into a
// gone scene, an app-open ad over another ad).
#include "game/ads/full_screen_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "support/game/ads/ads_run.h"

namespace {

using ads_test::AdsRun;
using game::AdsStatus;

constexpr const char* kInterLoad = "AdNetwork_iAd_LoadRequest_H_Ecpm";

// Whether a line of the log starts with `start`.
bool logged(AdsRun& r, std::string_view start) {
    for (const auto& m : r.w.log().messages())
        if (m.rfind(start, 0) == 0) return true;
    return false;
}

// A run whose start-up is over and whose first loads have answered.
AdsRun& started(AdsRun& r) {
    EXPECT_TRUE(r.stepToStart());
    r.w.runSeconds(0.6);
    return r;
}

TEST(FullScreenSlots, AFailedInterstitialSwitchesToBackupAndItsScheduledReloadLoadsNothing) {
    AdsRun r(ads_test::fillingExcept({"prod/inter"}));
    started(r);
    auto& fs = r.fs();
    EXPECT_EQ(fs.iAdStatus, AdsStatus::NoInventory);
    EXPECT_TRUE(fs.BackupAds);
    EXPECT_FALSE(fs.Interstitial_HighEcpm);
    EXPECT_EQ(fs.Int_Backup.size(), 1u);  // fired, not emptied
    EXPECT_TRUE(r.w.log().contains("interstitial ad failed to load an ad with error : No fill."));
    EXPECT_TRUE(r.ads->IsInvoking("LoadInterAd"));
    r.w.runSeconds(10);
    EXPECT_FALSE(r.ads->IsInvoking("LoadInterAd"));
    EXPECT_EQ(r.count(kInterLoad), 1);
    int called = 0;
    r.ads->Show_Ad_Inter([&] { ++called; }, false);
    EXPECT_EQ(called, 1);  // the no-ad path for the rest of the run
    EXPECT_EQ(r.net().onScreen(), nullptr);
}

TEST(FullScreenSlots,
     AnInterstitialLoadsOnceWhileHeldOrLoadingAndReloadsThreeSecondsAfterItsClose) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());
    r.fullScreen().LoadInterAd();  // the first load step has not run yet: a second one goes on
    r.w.step();
    EXPECT_EQ(r.count(kInterLoad), 2);
    r.fullScreen().LoadInterAd();  // loading: refused
    r.w.runSeconds(0.6);
    EXPECT_EQ(r.fs().iAdStatus, AdsStatus::Loaded);
    EXPECT_TRUE(r.ads->InterAdReady());
    r.fullScreen().LoadInterAd();  // held and showable: refused
    r.w.step();
    EXPECT_EQ(r.count(kInterLoad), 2);
    EXPECT_TRUE(logged(r, "Interstitial ad loaded with response : "));

    r.ads->InterAd_Show();
    r.w.step();
    EXPECT_EQ(r.count("AdNetwork_iAd_Displayed_H_Ecpm"), 1);
    EXPECT_EQ(r.fs().iAdStatus, AdsStatus::NotLoaded);
    ASSERT_TRUE(r.closeAd());
    r.w.step();
    EXPECT_EQ(r.count("AdNetwork_iAd_Closed_H_Ecpm"), 1);
    ASSERT_TRUE(r.fullScreen().Interstitial_High_Ecpm);  // destroyed, kept in the slot
    EXPECT_TRUE(r.fullScreen().Interstitial_High_Ecpm->destroyed());
    r.w.runSeconds(2.9);
    EXPECT_EQ(r.count(kInterLoad), 2);
    r.w.runSeconds(0.2);
    EXPECT_EQ(r.count(kInterLoad), 3);
    r.w.runSeconds(0.6);
    EXPECT_TRUE(r.ads->InterAdReady());
}

TEST(FullScreenSlots, ARewardedFailureIsForTheRunAndTurnsTheRewardRequestsToTheOtherFormat) {
    AdsRun r(ads_test::fillingExcept({"prod/rewarded"}));
    started(r);
    EXPECT_EQ(r.fs().rAdStatus, AdsStatus::NoInventory);
    EXPECT_TRUE(r.fs().BackupRewarded);
    r.w.runSeconds(10);
    EXPECT_EQ(r.count("AdNetwork_rAd_LoadRequest_H_Ecpm"), 1);  // nothing retries
    int granted = 0;
    r.ads->Show_Ad_Reward([&] { ++granted; });  // backup: stored, nothing shown, turn moves on
    r.w.step();
    EXPECT_EQ(r.net().onScreen(), nullptr);
    EXPECT_EQ(r.ads->rewardTurn(), 1);
    r.ads->Show_Ad_Reward([&] { ++granted; });  // the rewarded interstitial
    r.w.step();
    ASSERT_NE(r.net().onScreen(), nullptr);
    EXPECT_EQ(r.net().onScreen()->format(), services::FullScreenFormat::RewardedInterstitial);
    EXPECT_EQ(granted, 0);
    r.closeAd(1);  // closed early: this format grants on close anyway
    r.w.step();
    EXPECT_EQ(granted, 1);
}

TEST(FullScreenSlots, RewardRequestsAlternateAndAnEmptyPrimaryRewardedSlotKeepsTheTurn) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());
    int granted = 0;
    // Nothing has arrived yet: the request shows nothing and the next one tries the
    // rewarded ad again.
    r.ads->Show_Ad_Reward([&] { ++granted; });
    EXPECT_EQ(r.ads->rewardTurn(), 0);
    r.w.runSeconds(0.6);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        r.ads->Show_Ad_Reward([&] { ++granted; });
        r.w.step();
        auto* ad = r.net().onScreen();
        ASSERT_NE(ad, nullptr);
        shown.emplace_back(services::formatName(ad->format()));
        r.closeAd(16);
        r.w.step();
        EXPECT_EQ(granted, i + 1);
        if (i == 0) {
            EXPECT_FALSE(r.fullScreen().rewardBasedVideo);  // emptied until it reloads
        }
        r.w.runSeconds(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"rewarded", "rewarded_interstitial", "rewarded"}));
}

TEST(FullScreenSlots, AFailedShowKeepsTheAdAndTheRewardedInterstitialOffersItAgain) {
    auto setting = ads_test::fillingExcept({});
    setting.units["prod/rewarded"].showFailure = 1.0;
    setting.units["prod/rewarded-inter"].showFailure = 1.0;
    AdsRun r(setting);
    started(r);
    auto& fs = r.fullScreen();
    const auto rewarded = fs.rewardBasedVideo;
    const auto ri = fs.rewardedInterstitialAd;
    ASSERT_TRUE(rewarded && ri);
    const int loads = r.net().fullScreenFigures().loads;
    int granted = 0;
    r.ads->Show_Ad_Reward([&] { ++granted; });
    r.ads->Show_Ad_Reward([&] { ++granted; });
    r.w.runSeconds(1);
    EXPECT_TRUE(r.w.log().contains(
        "Rewarded ad failed to open full screen content with error : The ad could not be shown."));
    EXPECT_TRUE(logged(r, "Rewarded interstitial ad failed to open full screen content"));
    EXPECT_EQ(fs.rewardBasedVideo, rewarded);  // kept
    EXPECT_EQ(r.fs().rAdStatus, AdsStatus::NotLoaded);
    EXPECT_EQ(fs.rewardedInterstitialAd, ri);
    EXPECT_TRUE(fs.rewardedInterstitialHighECPMLoaded);   // offered to the next request
    EXPECT_EQ(r.net().fullScreenFigures().loads, loads);  // no reload
    EXPECT_EQ(granted, 0);
    // The network now shows it: the same rewarded interstitial comes up.
    r.net().configure(ads_test::fillingExcept({}), 2);
    r.ads->Show_Ad_Reward([&] { ++granted; });  // the rewarded ad's turn: shown this time
    r.closeAd(16);
    r.ads->Show_Ad_Reward([&] { ++granted; });
    r.w.step();
    ASSERT_NE(r.net().onScreen(), nullptr);
    EXPECT_EQ(r.net().onScreen(), ri.get());
    r.closeAd();
    r.w.step();
    EXPECT_EQ(granted, 2);
}

// Sends the app to the background and back through the platform, a frame each.
void backAndForth(AdsRun& r) {
    auto* platform = r.w.system<eng::PlatformServices>().headless();
    platform->sendToBackground();
    r.w.step();
    platform->bringToForeground();
    r.w.step();
    r.w.step();
}

TEST(FullScreenSlots, TheAppOpenAdShowsOnEachReturnFromTheBackgroundAndNeverTwiceAtOnce) {
    AdsRun r;
    started(r);
    ASSERT_TRUE(r.ads->IsAppopenAdAvailable());
    EXPECT_EQ(r.net().appOpenOrientation(), r.ads->App_Orientation);
    backAndForth(r);
    auto* ad = r.net().onScreen();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->format(), services::FullScreenFormat::AppOpen);
    EXPECT_TRUE(r.fullScreen().isShowingAd());
    backAndForth(r);  // a return while it is on screen shows nothing more
    EXPECT_EQ(r.net().onScreen(), ad);
    EXPECT_EQ(r.net().fullScreenFigures().shown, 1);
    r.closeAd();
    r.w.step();
    EXPECT_FALSE(r.fullScreen().isShowingAd());
    EXPECT_FALSE(r.ads->IsAppopenAdAvailable());
    EXPECT_TRUE(r.w.log().contains("Closed app open ad"));
    r.w.runSeconds(2.6);  // reloaded 2 s after the close
    EXPECT_TRUE(r.ads->IsAppopenAdAvailable());
    backAndForth(r);
    EXPECT_EQ(r.net().fullScreenFigures().shown, 2);
}

TEST(FullScreenSlots, TheAppOpenAdNeverComesOverOrAfterOneOfOurOwnFullScreenAds) {
    AdsRun r;
    started(r);
    auto* platform = r.w.system<eng::PlatformServices>().headless();
    r.ads->InterAd_Show();
    r.w.step();
    ASSERT_NE(r.net().onScreen(), nullptr);
    // A phone reports the app paused under the ad and back when it closes.
    platform->sendToBackground();
    r.w.step();
    r.closeAd();
    platform->bringToForeground();
    r.w.runSeconds(0.5);
    EXPECT_EQ(r.net().onScreen(), nullptr);
    EXPECT_TRUE(r.ads->IsAppopenAdAvailable());
    EXPECT_TRUE(logged(r, "ADLOG -> back from under a full screen ad: no app open ad"));
    // A real trip afterwards shows it.
    backAndForth(r);
    ASSERT_NE(r.net().onScreen(), nullptr);
    EXPECT_EQ(r.net().onScreen()->format(), services::FullScreenFormat::AppOpen);
}

TEST(FullScreenSlots, AFailedAppOpenLoadLeavesTheRunWithoutOne) {
    AdsRun r(ads_test::fillingExcept({"prod/app-open"}));
    started(r);
    EXPECT_TRUE(r.w.log().contains("Failed to load the ad. (reason: No fill.)"));
    backAndForth(r);
    r.w.runSeconds(5);
    EXPECT_EQ(r.net().onScreen(), nullptr);
    EXPECT_FALSE(r.ads->IsAppopenAdAvailable());
}

}  // namespace

namespace {

// A component of a level that asks for a reward with a weakly bound callback.
struct Asker : eng::Component {
    ENG_COMPONENT(Asker)
    int rewards = 0;
    void ask() {
        game::AdsManager::Instance(world())->Show_Ad_Reward(bind([this] { ++rewards; }));
    }
};

TEST(FullScreenSlots, AnAdClosedAfterTheSceneThatAskedIsGoneGrantsIntoNothing) {
    AdsRun r(ads_test::fillingExcept({"prod/rewarded"}));  // the rewarded interstitial's turn
    started(r);
    auto& level = r.w.createObject("Level");
    auto& asker = level.add<Asker>();
    asker.ask();  // the rewarded ad failed to load: the turn moves on
    asker.ask();
    ASSERT_NE(r.net().onScreen(), nullptr);
    r.w.destroy(level);  // the scene goes while the ad is up
    r.w.runSeconds(1);
    r.closeAd();  // this format grants on close: into a gone component, so into nothing
    r.w.runSeconds(1);
    EXPECT_TRUE(static_cast<bool>(game::AdsManager::NotifyReward(r.w)));
    EXPECT_EQ(r.net().onScreen(), nullptr);
    EXPECT_TRUE(r.w.log().contains("Rewarded interstitial ad full screen content closed."));
}

}  // namespace

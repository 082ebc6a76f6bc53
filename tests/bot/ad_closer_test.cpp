// The bot and the full-screen ads: it waits out the short break, presses an interstitial's
// close button once it comes, and watches a rewarded ad to its end, or not, as the setting
// says the player does.
#include "bot/ad_closer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/game/ads/ads_run.h"

namespace {

using ads_test::AdsRun;

TEST(AdCloser, ItWaitsOutTheBreakAndClosesTheInterstitialWhenItsButtonComes) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());
    r.w.runSeconds(0.6);
    std::vector<std::string> noticed;
    int frames = 0;
    const auto step = bot::closingAds(
        r.w, [&](eng::World& w) { ++frames, w.step(); },
        [&](std::string_view what) { noticed.emplace_back(what); });
    int handedBack = 0;
    r.ads->Show_Ad_Inter([&] { ++handedBack; }, false);
    const double real = r.w.time().realtime();
    step(r.w);  // one step of the caller's: the break and the ad go by inside it
    EXPECT_EQ(noticed, (std::vector<std::string>{"pause_screen", "interstitial"}));
    EXPECT_EQ(r.net().onScreen(), nullptr);
    // 2 s of break, 5 s of countdown, a press and a release, the break's last 0.2 s.
    EXPECT_NEAR(r.w.time().realtime() - real, 7.2, 0.1);
    EXPECT_GT(frames, 400);
    EXPECT_EQ(r.count("AdNetwork_iAd_Closed_H_Ecpm"), 1);
    EXPECT_EQ(handedBack, 1);
}

TEST(AdCloser, ItWatchesARewardedAdToItsEndUnlessThePlayerDoesNot) {
    for (const bool watches : {true, false}) {
        SCOPED_TRACE(watches ? "watches" : "does not watch");
        auto setting = ads_test::fillingExcept({});
        setting.formats["rewarded"].watchToEnd = watches;
        AdsRun r(setting);
        ASSERT_TRUE(r.stepToStart());
        r.w.runSeconds(0.6);
        const auto step = bot::closingAds(r.w, {}, {});
        int granted = 0;
        r.ads->Show_Ad_Reward([&] { ++granted; });
        const double real = r.w.time().realtime();
        step(r.w);
        r.w.step();
        EXPECT_EQ(r.net().onScreen(), nullptr);
        EXPECT_EQ(granted, watches ? 1 : 0);
        EXPECT_EQ(r.w.time().realtime() - real > 15, watches);
    }
}

}  // namespace

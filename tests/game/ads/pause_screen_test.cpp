// The short break before an interstitial: its timeline (2 s of real time with the game held
// by the time scale, the ad, then 0.2 s of game time), its fake-loading branch, a break whose
// ad is gone by then, and breaks cut short, which always leave the time scale at 1.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ads/banner_slots.h"
#include "game/ads/inter_ad_calling.h"
#include "support/game/ads/ads_run.h"

namespace {

using ads_test::AdsRun;

struct Break {
    AdsRun r;
    game::InterAd_Calling* screen = nullptr;
    int notified = 0;
    Break() {
        EXPECT_TRUE(r.stepToStart());
        r.w.runSeconds(0.6);
        screen = r.ads->Fake_load.get();
        EXPECT_TRUE(r.ads->InterAdReady());
    }
    bool loadingUp() const { return screen->Loading && screen->Loading->activeInHierarchy(); }
    float scale() { return r.w.time().timeScale(); }
};

TEST(PauseScreen, TheBreakHoldsTheGameTwoRealSecondsShowsTheAdAndHandsBackAfterIt) {
    Break b;
    b.r.w.time().setTimeScale(0.5f);  // whatever it was, the break ends at 1
    b.r.ads->Show_Ad_Inter([&] { ++b.notified; }, false);
    EXPECT_TRUE(b.loadingUp());
    EXPECT_TRUE(b.screen->breaking());
    EXPECT_EQ(b.scale(), 0.0f);
    EXPECT_TRUE(b.r.w.log().contains("ShowInt"));
    const double scaled = b.r.w.time().time();
    b.r.w.runSeconds(1.95);
    EXPECT_EQ(b.scale(), 0.0f);
    EXPECT_EQ(b.r.w.time().time(), scaled);
    EXPECT_EQ(b.r.net().onScreen(), nullptr);
    b.r.w.runSeconds(0.1);
    EXPECT_EQ(b.scale(), 1.0f);
    ASSERT_NE(b.r.net().onScreen(), nullptr);  // the interstitial, over the pause screen
    EXPECT_TRUE(b.r.w.held());
    EXPECT_EQ(b.notified, 0);
    ASSERT_TRUE(b.r.closeAd());
    EXPECT_TRUE(b.loadingUp());  // 0.2 s of game time after the ad was asked for
    b.r.w.runSeconds(0.25);
    EXPECT_FALSE(b.loadingUp());
    EXPECT_FALSE(b.screen->breaking());
    EXPECT_EQ(b.notified, 1);
    EXPECT_EQ(b.scale(), 1.0f);
    b.r.w.runSeconds(5);
    EXPECT_EQ(b.notified, 1);
}

TEST(PauseScreen, FakeLoadingBringsUpItsPanelAndTheMediumBannerInsteadOfTheCallback) {
    Break b;
    b.r.ads->Show_Ad_Inter([&] { ++b.notified; }, true);
    b.r.w.runSeconds(2.1);
    ASSERT_TRUE(b.r.closeAd());
    b.r.w.runSeconds(0.3);
    EXPECT_EQ(b.notified, 0);
    EXPECT_TRUE(b.screen->FakeLoading->activeInHierarchy());
    EXPECT_FALSE(b.loadingUp());
    const auto& banners = b.r.banners();
    ASSERT_TRUE(banners.MediumBannerMediumEcpm);
    EXPECT_TRUE(banners.MediumBannerMediumEcpm->visible());
    EXPECT_EQ(banners.MediumBannerMediumEcpm->position(), 4);
    EXPECT_FALSE(banners.SmallBanner_L_Medium_Ecpm->visible());
}

TEST(PauseScreen, ABreakWhoseAdIsGoneByThenClosesWithoutShowingAnything) {
    Break b;
    b.r.ads->Show_Ad_Inter([&] { ++b.notified; }, false);
    b.r.w.runSeconds(1);
    b.r.fullScreen().Interstitial_High_Ecpm->destroy();
    b.r.w.runSeconds(1.1);
    EXPECT_EQ(b.r.net().onScreen(), nullptr);
    b.r.w.runSeconds(0.25);
    EXPECT_FALSE(b.loadingUp());
    EXPECT_EQ(b.notified, 1);
    EXPECT_EQ(b.scale(), 1.0f);
}

TEST(PauseScreen, ABreakCutShortLeavesTheTimeScaleAtOneAndHandsBackOnce) {
    struct Case {
        const char* what;
        void (*cut)(Break&);
    };
    const Case cases[] = {
        {"the scene changes", [](Break& b) { b.r.w.loadScene("Other"); }},
        {"the screen's object is deactivated",
         [](Break& b) { b.screen->gameObject().SetActive(false); }},
        {"the ad manager is destroyed", [](Break& b) { b.r.w.destroy(b.r.ads->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Break b;
        b.r.w.scenes().add("Other", [](eng::World& w) { w.createObject("Menu"); });
        b.r.ads->Show_Ad_Inter([&] { ++b.notified; }, false);
        b.r.w.runSeconds(1);
        c.cut(b);
        b.r.w.runSeconds(2.5);
        b.r.closeAd();
        b.r.w.runSeconds(1);
        EXPECT_EQ(b.scale(), 1.0f);
        EXPECT_EQ(b.notified, 1);
        EXPECT_EQ(b.r.net().onScreen(), nullptr);
    }
}

}  // namespace

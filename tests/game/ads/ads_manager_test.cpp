// The ad requests' no-ad paths, the reward alternation and the stored reward callback.
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/shell/long_lived.h"
#include "services/ad_service.h"

namespace {

using game::AdsManager;

struct AdsWorld {
    eng::World w;
    AdsManager* ads = nullptr;
    AdsWorld() {
        eng::setUpEngine(w);
        game::addLongLivedObjects(w);
        ads = AdsManager::Instance(w);
        w.step();
    }
    services::AdService& service() { return services::ads(w); }
    std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (const auto& r : service().requests()) out.push_back(r.operation);
        return out;
    }
};

// Slots for the alternation rules: the rewarded slot held or empty, primary or backup.
struct RewardSlots : game::AdSlots {
    bool held = true;
    bool primary = true;
    bool interstitial = false;
    bool rewardedPrimary() const override { return primary; }
    bool rewardedHeld() const override { return held; }
    bool interstitialShowable() const override { return interstitial; }
};

TEST(AdsManager, InterstitialBreakWithoutAnAdCallsTheCallbackBeforeReturning) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online, nothing loaded" : "offline");
        AdsWorld a;
        a.service().setOnline(online);
        int called = 0;
        a.ads->Show_Ad_Inter([&] { ++called; }, false);
        EXPECT_EQ(called, 1);
        a.ads->Show_Ad_Inter(nullptr, false);  // no callback: nothing at all
        EXPECT_EQ(a.ops(), (std::vector<std::string>{"Show_Ad_Inter", "Show_Ad_Inter"}));
        EXPECT_EQ(a.service().requests()[1].detail, "no callback");
    }
}

TEST(AdsManager, InterstitialBreakWithAShowableAdHandsOverToThePauseScreen) {
    AdsWorld a;
    auto slots = std::make_unique<RewardSlots>();
    slots->interstitial = true;
    a.ads->setSlots(std::move(slots));
    a.ads->Show_Ad_Inter(nullptr, true);
    ASSERT_TRUE(a.ads->Fake_load);
    EXPECT_TRUE(a.ads->Fake_load->IsFakeLoading);
    EXPECT_EQ(a.ops(), (std::vector<std::string>{"Show_Ad_Inter", "OpenFake_Loading"}));
    a.service().setOnline(false);  // offline: the no-ad path again
    int called = 0;
    a.ads->Show_Ad_Inter([&] { ++called; }, false);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(a.service().count("OpenFake_Loading"), 1);
}

TEST(AdsManager, AnEmptyRewardedSlotInPrimaryModeKeepsTheTurn) {
    AdsWorld a;
    int granted = 0;
    a.ads->Show_Ad_Reward([&] { ++granted; });
    EXPECT_EQ(a.ads->rewardTurn(), 0);
    a.ads->Show_Ad_Reward([&] { granted += 10; });
    EXPECT_EQ(a.ads->rewardTurn(), 0);  // the next request tries the rewarded ad again
    EXPECT_EQ(a.service().count("ShowRewardedAd"), 0);
    EXPECT_EQ(a.service().count("ShowRewardedInterstitialAd"), 0);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(a.w.log().contains("ADLOG -> rewarded ad not loaded"));
    // The latest callback is stored all the same and is the one a later reward reaches.
    a.ads->RewardGranted();
    EXPECT_EQ(granted, 10);
}

TEST(AdsManager, RewardRequestsAlternateBetweenTheTwoFormats) {
    AdsWorld a;
    auto owned = std::make_unique<RewardSlots>();
    RewardSlots* slots = owned.get();
    a.ads->setSlots(std::move(owned));
    for (int i = 0; i < 3; ++i) a.ads->Show_Ad_Reward([] {});
    EXPECT_EQ(a.ops(), (std::vector<std::string>{"Show_Ad_Reward", "ShowRewardedAd",
                                                 "Show_Ad_Reward", "ShowRewardedInterstitialAd",
                                                 "Show_Ad_Reward", "ShowRewardedAd"}));
    // In backup mode an empty rewarded slot does not keep the turn.
    slots->held = false;
    slots->primary = false;
    a.ads->Show_Ad_Reward([] {});  // turn 1: the rewarded interstitial
    a.ads->Show_Ad_Reward([] {});  // turn 0, empty, backup: asked anyway, turn moves on
    EXPECT_EQ(a.ops().back(), "ShowRewardedAd");
    EXPECT_EQ(a.ads->rewardTurn(), 1);
}

// A component of a level scene that asks for a reward.
struct Skipper : eng::Component {
    ENG_COMPONENT(Skipper)
    int* rewards = nullptr;
    void ask() {
        AdsManager::Instance(world())->Show_Ad_Reward(bind([this] { ++*rewards; }));
    }
};

TEST(AdsManager, AStoredRewardCallbackNeverReachesAGoneScene) {
    eng::World w;
    eng::setUpEngine(w);
    int rewards = 0;
    w.scenes().add("Level", [&](eng::World& world) {
        game::addLongLivedObjects(world);
        world.createObject("Skip").add<Skipper>().rewards = &rewards;
    });
    w.scenes().add("Menu", [](eng::World& world) { game::addLongLivedObjects(world); });
    ASSERT_TRUE(w.loadSceneNow("Level"));
    AdsManager* ads = AdsManager::Instance(w);
    w.findComponent<Skipper>()->ask();
    ads->RewardGranted();
    EXPECT_EQ(rewards, 1);
    w.findComponent<Skipper>()->ask();
    w.loadScene("Menu");
    w.steps(2);
    EXPECT_EQ(AdsManager::Instance(w), ads);  // kept, and the copy of "Menu" is gone
    ASSERT_TRUE(ads->Fake_load);              // its pause screen kept with it
    int managers = 0;
    for (auto* r : w.roots()) managers += r->name() == "AdsManager" && !r->isDestroyed();
    EXPECT_EQ(managers, 1);
    ASSERT_TRUE(static_cast<bool>(AdsManager::NotifyReward(w)));  // still stored
    ads->RewardGranted();
    EXPECT_EQ(rewards, 1);
}

TEST(AdsManager, BannersAndQueriesBeforeAnyAdDoNothing) {
    AdsWorld a;
    a.ads->Hide_BannerAd1();
    a.ads->Hide_BannerAd_Medium();
    a.ads->Show_BannerAd_Medium(game::AdPosition::Center);
    a.ads->Show_BannerAd1();
    a.ads->ShowBanner();
    a.ads->Show_BannerAd2();
    a.ads->Hide_BannerAd2();
    a.ads->InterAd_Show();
    a.ads->ShowInterstitialAd();
    EXPECT_EQ(a.service().requests()[2].detail, "pos=6");
    EXPECT_EQ(a.service().count("Show_BannerAd1"), 2);
    EXPECT_EQ(a.service().count("event"), 0);  // no interstitial shown
    EXPECT_FALSE(a.ads->InterAdReady());
    EXPECT_FALSE(a.ads->IsRewardAdReady());
    EXPECT_FALSE(a.ads->IsBanner_1Ready() || a.ads->IsBanner_2Ready() || a.ads->IsBanner_MReady());
    EXPECT_FALSE(a.ads->IsAppopenAdAvailable());
}

TEST(AdsManager, TheLogSwitchSilencesAdLines) {
    AdsWorld a;
    AdsManager::Logs(a.w) = true;
    a.ads->Show_Ad_Reward([] {});
    for (const auto& m : a.w.log().messages()) EXPECT_FALSE(m.starts_with("ADLOG -> ")) << m;
}

}  // namespace

// The ad manager's start-up: the identifiers it chooses, the network started 1 s after it
// starts, the start block run once per run by the adapter names the network reports, and a
// later duplicate leaving the live manager alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_services.h"
#include "support/game/ads/ads_run.h"

namespace {

using ads_test::AdsRun;
using services::AdapterStatus;

// Each case runs the manager with its own adapter list. The table shows two separate rules: an
// initialized event is sent for each adapter in state 1 whatever its name, while the start block
// also needs a name containing "MobileAds" or "ExampleClass". So "Other.Adapter" in state 1 gives
// one event and no start, and two matching adapters give two events but a single start.
TEST(AdStartUp, TheStartBlockRunsOncePerRunForTheAdapterNamesThatMatch) {
    struct Case {
        const char* what;
        std::vector<AdapterStatus> adapters;
        int initializedEvents;
        bool starts;
    };
    const Case cases[] = {
        {"the network's own entry", {{"HouseAds.MobileAds", 1, "Ready"}}, 1, true},
        {"an example adapter", {{"Mediation.ExampleClass", 1, "Ready"}}, 1, true},
        {"a name holding both words", {{"ExampleClass.MobileAds", 1, "Ready"}}, 1, true},
        {"two matching adapters",
         {{"A.MobileAds", 1, "Ready"}, {"B.ExampleClass", 1, "Ready"}},
         2,
         true},
        {"no matching name", {{"Other.Adapter", 1, "Ready"}}, 1, false},
        {"the match is not ready", {{"HouseAds.MobileAds", 0, "Asleep"}}, 0, false},
        {"an unknown state", {{"HouseAds.MobileAds", 7, "?"}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto setting = ads_test::fillingExcept({});
        setting.adapters = c.adapters;
        AdsRun r(setting);
        // Taken before the network starts, so the app-state subscription made by the start block
        // shows up as a difference of one.
        const std::size_t subscribers = r.w.system<eng::PlatformServices>().subscriberCount();
        r.w.runSeconds(0.9);
        EXPECT_TRUE(r.events().empty());  // the network starts 1 s after the manager
        r.w.runSeconds(10);
        EXPECT_EQ(r.count("AdNetworkInitializing"), 1);
        EXPECT_EQ(r.count("AdNetworkInitialized"), c.initializedEvents);
        EXPECT_EQ(r.ads->initialized(), c.starts);
        EXPECT_EQ(r.ads->startBlockRuns(), c.starts ? 1 : 0);
        // One load per banner slot, one app-state subscription.
        EXPECT_EQ(r.net().figures().loads, c.starts ? 3 : 0);
        EXPECT_EQ(r.w.system<eng::PlatformServices>().subscriberCount(),
                  subscribers + (c.starts ? 1 : 0));
        if (!c.starts) {  // every request stays on its no-ad path for the run
            r.ads->Show_BannerAd1();
            r.ads->Show_BannerAd_Medium(game::AdPosition::Center);
            r.w.runSeconds(2);
            EXPECT_TRUE(r.net().liveBannerViews().empty());
            EXPECT_FALSE(r.ads->IsBanner_1Ready() || r.ads->IsBanner_MReady());
        }
    }
}

// The line puts the adapter's description before its name. The second adapter is ready and
// matches, which shows that one adapter failing doesn't hold back the start.
TEST(AdStartUp, AnAdapterNotReadyIsNamedInTheLog) {
    auto setting = ads_test::fillingExcept({});
    setting.adapters = {{"Partner.Adapter", 0, "Timed out"}, {"HouseAds.MobileAds", 1, "Ready"}};
    AdsRun r(setting);
    r.w.runSeconds(2);
    EXPECT_TRUE(r.w.log().contains("ADLOG -> Adapter: Timed out not ready.Name=Partner.Adapter"));
    EXPECT_TRUE(r.ads->initialized());
}

TEST(AdStartUp, TestAdsPutTheNetworksTestIdentifiersIntoEveryBannerField) {
    for (const bool test : {true, false}) {
        SCOPED_TRACE(test ? "test ads" : "production");
        AdsRun r(ads_test::fillingExcept({}), test);
        // A reference to the manager's own identifiers, already chosen by the time the run is
        // built; no time has passed yet.
        const game::AD_IDs& ids = r.ads->AD_NETWORK_ID;
        if (test) {
            for (const std::string* banner :
                 {&ids.Banner_1_ME, &ids.Banner_1_LE, &ids.Banner_2_ME, &ids.Banner_2_LE,
                  &ids.Big_Banner_ME, &ids.Big_Banner_LE})
                EXPECT_EQ(*banner, "test/banner");
            EXPECT_EQ(ids.Intersitial, "test/inter");
            EXPECT_EQ(ids.AdNetworkAppID, "test~app");
            // With test ads the backup identifiers are emptied rather than replaced.
            EXPECT_TRUE(ids.BackupId.empty() && ids.Backup_Interstitial_ID.empty() &&
                        ids.Backup_Rewarded_Ad.empty());
        } else {
            EXPECT_EQ(ids, ads_test::productionIds());
        }
        EXPECT_TRUE(r.w.log().contains(test ? "isTest  True" : "isTest  False"));
        // The banners are looked at only after the start step has succeeded. Their units show that
        // the chosen identifiers reached the banner objects and not just the manager's fields.
        ASSERT_TRUE(r.stepToStart());
        EXPECT_EQ(r.banners().SmallBanner_L_Medium_Ecpm->unit(), test ? "test/banner" : "b1-me");
        EXPECT_EQ(r.banners().MediumBannerMediumEcpm->unit(), test ? "test/banner" : "mb-me");
    }
}

TEST(AdStartUp, TheManagerKeepsTheScreenAwake) {
    AdsRun r;
    EXPECT_EQ(r.w.system<eng::PlatformServices>().sleepTimeout(), eng::kNeverSleep);
}

// Loading a scene that adds the long-lived objects again makes a second manager. The first must
// remain the instance and keep its banners, and the start block, the network start and the loads
// must not happen again.
TEST(AdStartUp, ALaterDuplicateLeavesTheLiveManagerItsStateAndItsBanners) {
    AdsRun r;
    r.w.scenes().add("Next", [](eng::World& w) { game::addLongLivedObjects(w); });
    r.w.runSeconds(2);
    // Without a banner already live here, the checks after the scene load would prove little.
    ASSERT_TRUE(r.ads->IsBanner_1Ready());
    // Kept to compare identity later: a banner made anew for the same slot would be a different
    // object and fail the check.
    const auto first = r.banners().SmallBanner_L_Medium_Ecpm;
    r.w.loadScene("Next");
    // Well past the 1 s after which a manager starts the network, so a start by the duplicate
    // would show in the counts below.
    r.w.runSeconds(3);
    EXPECT_EQ(game::AdsManager::Instance(r.w), r.ads);
    EXPECT_EQ(r.banners().SmallBanner_L_Medium_Ecpm, first);
    EXPECT_EQ(r.ads->startBlockRuns(), 1);
    EXPECT_EQ(r.count("AdNetworkInitializing"), 1);
    // The three loads are the first manager's, one per banner slot; a duplicate that loaded too
    // would raise the figure.
    EXPECT_EQ(r.net().figures().loads, 3);
    EXPECT_NE(r.w.find("HouseAdBanner"), nullptr);  // still on screen across the load
    int isTestLines = 0;
    // Each message adds 0 or 1, so this counts lines holding the text, whichever value follows it.
    for (const auto& m : r.w.log().messages())
        isTestLines += m.find("isTest  ") != std::string::npos;
    EXPECT_EQ(isTestLines, 2);  // the duplicate still writes its own line
}

}  // namespace

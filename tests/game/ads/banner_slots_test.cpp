// The three banner slots over the simulated network: the fallback from the medium-eCPM to the
// low-eCPM unit, show and hide, the callbacks attached a frame after a load, the medium
// banner's events, the views a load replaces, and callbacks that outlive their manager.
#include "game/ads/banner_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "game/ads/hook_list.h"
#include "support/game/ads/ads_run.h"

namespace {

using ads_test::AdsRun;
using game::AdsStatus;
using View = game::BannerSlots::View;

// One slot seen the same way for all three.
struct SlotCase {
    const char* name;
    const char* mediumUnit;
    const char* lowUnit;
    game::BannerSlotState game::BannerSlotStates::*state;
    View game::BannerSlots::*medium;
    View game::BannerSlots::*low;
    AdsStatus bothFailed;  // the status after both units failed
    bool shownWhenLoaded;  // small banners show from their load; the medium one when asked
};

const SlotCase kSlots[] = {
    {"first small banner", "b1-me", "b1-le", &game::BannerSlotStates::first,
     &game::BannerSlots::SmallBanner_L_Medium_Ecpm, &game::BannerSlots::SmallBanner_L_Low_ECPM,
     AdsStatus::NoInventory, true},
    {"second small banner", "b2-me", "b2-le", &game::BannerSlotStates::second,
     &game::BannerSlots::SmallBanner_R_Medium_Ecpm, &game::BannerSlots::SmallBanner_R_Low_ECPM,
     AdsStatus::NoInventory, true},
    {"medium banner", "mb-me", "mb-le", &game::BannerSlotStates::medium,
     &game::BannerSlots::MediumBannerMediumEcpm, &game::BannerSlots::MediumBannerLowEcpm,
     AdsStatus::NotLoaded, false},
};

// The start-up events and the medium banner's (the full-screen formats report their own).
std::vector<std::string> startAndMedium(AdsRun& r) {
    std::vector<std::string> out;
    for (const std::string& e : r.events())
        if (e.find("_MB_") != std::string::npos || e.rfind("AdNetworkInit", 0) == 0)
            out.push_back(e);
    return out;
}

void show(AdsRun& r, const SlotCase& s) {
    if (s.state == &game::BannerSlotStates::first) r.ads->Show_BannerAd1();
    if (s.state == &game::BannerSlotStates::second) r.ads->Show_BannerAd2();
    if (s.state == &game::BannerSlotStates::medium)
        r.ads->Show_BannerAd_Medium(game::AdPosition::Center);
}

TEST(BannerSlots, EachSlotFallsBackToItsLowUnitAtOnceAndStaysThere) {
    struct Outcome {
        const char* what;
        bool mediumFails, lowFails;
    };
    for (const SlotCase& s : kSlots) {
        for (const Outcome& o :
             {Outcome{"medium unit fills", false, false},
              Outcome{"medium fails, low fills", true, false}, Outcome{"both fail", true, true}}) {
            SCOPED_TRACE(std::string(s.name) + ": " + o.what);
            std::vector<const char*> failing;
            if (o.mediumFails) failing.push_back(s.mediumUnit);
            if (o.lowFails) failing.push_back(s.lowUnit);
            auto setting = ads_test::fillingExcept({});
            for (const char* u : failing) setting.units[u] = {0.0, 0.5, 0.5, "No fill."};
            AdsRun r(setting);
            ASSERT_TRUE(r.stepToStart());
            game::BannerSlots& b = r.banners();
            const game::BannerSlotState& st = r.states().*s.state;
            ASSERT_TRUE(b.*s.medium);
            EXPECT_FALSE(b.*s.low);
            EXPECT_EQ(st.fallback.size(), 1u);
            // Until the medium unit answers (0.5 s), nothing changes.
            r.w.runSeconds(0.45);
            EXPECT_FALSE(b.*s.low);
            // The frame of the answer.
            for (int i = 0; i < 10 && (b.*s.medium)->loadCalls() == 1 && !(b.*s.medium)->loaded() &&
                            st.mediumMode;
                 ++i)
                r.w.step();
            EXPECT_EQ(st.lowMode, o.mediumFails);
            EXPECT_NE(st.mediumMode, st.lowMode);                   // exactly one mode
            EXPECT_EQ(static_cast<bool>(b.*s.low), o.mediumFails);  // loaded in the same frame
            if (o.mediumFails) {
                EXPECT_EQ((b.*s.low)->loadCalls(), 1);
            }
            r.w.runSeconds(5);
            EXPECT_EQ(st.loaded, !o.lowFails);
            EXPECT_EQ(st.status, o.lowFails ? s.bothFailed : AdsStatus::Loaded);
            EXPECT_EQ(st.fallback.size(), o.mediumFails ? 1u : 0u);  // fired, not emptied
            // Nothing reloads, whatever happened.
            const int loads = r.net().figures().loads;
            r.w.runSeconds(10);
            show(r, s);
            r.w.runSeconds(2);
            EXPECT_EQ(r.net().figures().loads, loads);
            // Show shows the slot's view of its mode, loaded or not.
            const View& shown = o.mediumFails ? b.*s.low : b.*s.medium;
            EXPECT_TRUE(shown->visible());
            EXPECT_EQ(shown->drawn() != nullptr, !o.lowFails);
        }
    }
}

TEST(BannerSlots, ShowBeforeStartUpOnlyHidesAndShowWhileLoadingShowsTheLoadingView) {
    AdsRun r;
    r.ads->Show_BannerAd1();
    r.ads->Show_BannerAd2();
    r.ads->Show_BannerAd_Medium(game::AdPosition::Center);
    r.w.step();
    EXPECT_EQ(r.net().figures().loads, 0);
    EXPECT_TRUE(r.net().liveBannerViews().empty());
    ASSERT_TRUE(r.stepToStart());
    const View first = r.banners().SmallBanner_L_Medium_Ecpm;
    r.ads->Hide_BannerAd1();
    EXPECT_FALSE(first->visible());
    r.ads->Show_BannerAd1();  // still loading: shown anyway
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(first->loaded());
    EXPECT_EQ(r.net().figures().loads, 3);  // and no second load
    // The medium banner is hidden from its load until asked for.
    EXPECT_FALSE(r.banners().MediumBannerMediumEcpm->visible());
}

TEST(BannerSlots, TheFirstAndMediumBannersCallbacksAreAttachedOneFrameAfterTheirLoad) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());
    game::BannerSlots& b = r.banners();
    EXPECT_FALSE(b.SmallBanner_L_Medium_Ecpm->callbacksAttached());
    EXPECT_TRUE(b.SmallBanner_R_Medium_Ecpm->callbacksAttached());
    EXPECT_FALSE(b.MediumBannerMediumEcpm->callbacksAttached());
    EXPECT_TRUE(r.w.log().contains("Loading banner ad."));
    r.w.step();
    EXPECT_TRUE(b.SmallBanner_L_Medium_Ecpm->callbacksAttached());
    EXPECT_TRUE(b.MediumBannerMediumEcpm->callbacksAttached());
}

TEST(BannerSlots, SmallBannersSitAtTheirPlacesAndTheMediumOneWhereItIsAsked) {
    AdsRun r;
    r.w.runSeconds(2.5);
    game::BannerSlots& b = r.banners();
    EXPECT_EQ(b.SmallBanner_L_Medium_Ecpm->position(), 4);  // bottom-left
    EXPECT_EQ(b.SmallBanner_R_Medium_Ecpm->position(), 5);  // bottom-right
    EXPECT_TRUE(b.SmallBanner_L_Medium_Ecpm->visible() && b.SmallBanner_R_Medium_Ecpm->visible());
    r.ads->Show_BannerAd_Medium(game::AdPosition::Center);
    EXPECT_EQ(b.MediumBannerMediumEcpm->position(), 6);
    EXPECT_TRUE(b.MediumBannerMediumEcpm->visible());
    EXPECT_TRUE(b.SmallBanner_L_Medium_Ecpm->visible());  // the small ones are left alone
    r.ads->Hide_BannerAd_Medium();
    r.ads->Hide_BannerAd1();
    r.ads->Hide_BannerAd2();
    for (const View& v : r.net().liveBannerViews()) EXPECT_FALSE(v->visible()) << v->unit();
}

TEST(BannerSlots, TheMediumBannerReportsItsEventsAndATapOpensAndClosesIt) {
    AdsRun r;
    r.w.runSeconds(2.5);
    r.ads->Show_BannerAd_Medium(game::AdPosition::Center);
    r.w.step();
    auto* drawn = r.banners().MediumBannerMediumEcpm->drawn();
    ASSERT_NE(drawn, nullptr);
    eng::ScriptedInput input(r.w);
    input.tap(*drawn->children().front());
    ASSERT_NE(r.w.find("HouseAdPanel/Shade/Close"), nullptr);
    input.tap(*r.w.find("HouseAdPanel/Shade/Close"));
    EXPECT_EQ(startAndMedium(r),
              (std::vector<std::string>{
                  "AdNetworkInitializing", "AdNetworkInitialized",
                  "AdNetwork_MB_LoadRequest_M_Ecpm", "AdNetwork_MB_Loaded_M_Ecpm",
                  "AdNetwork_MB_ShowCall_M_Ecpm", "AdNetwork_MB_Displayed_M_Ecpm"}));
    EXPECT_TRUE(r.w.log().contains("Banner view full screen content opened."));
    EXPECT_TRUE(r.w.log().contains("Banner view full screen content closed."));
}

TEST(BannerSlots, TheMediumBannersLowUnitReportsItsOwnEvents) {
    AdsRun r(ads_test::fillingExcept({"mb-me"}));
    r.w.runSeconds(2.5);
    r.ads->Show_BannerAd_Medium(game::AdPosition::Center);
    const std::vector<std::string> all = startAndMedium(r);
    ASSERT_GE(all.size(), 2u);
    const std::vector<std::string> medium(all.begin() + 2, all.end());
    EXPECT_EQ(medium, (std::vector<std::string>{
                          "AdNetwork_MB_LoadRequest_M_Ecpm", "AdNetwork_MB_NoInventory_M_Ecpm",
                          "AdNetwork_MB_LoadRequest_L_Ecpm", "AdNetwork_MB_Loaded_L_Ecpm",
                          "AdNetwork_MB_ShowCall_L_Ecpm"}));
    EXPECT_EQ(r.banners().MediumBannerLowEcpm->position(), 6);
}

TEST(BannerSlots, ALoadIntoAFieldThatHoldsAViewDestroysTheOldViewFirst) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());
    const View old = r.banners().SmallBanner_L_Medium_Ecpm;
    r.banners().Load_Banner1();  // no banner step sets Loading, so a second load goes on
    const View made = r.banners().SmallBanner_L_Medium_Ecpm;
    EXPECT_NE(made, old);
    EXPECT_TRUE(old->destroyed());
    r.w.runSeconds(1);
    int drawn = 0;
    for (auto* root : r.w.roots()) drawn += root->name() == "HouseAdBanner" && !root->isDestroyed();
    EXPECT_EQ(drawn, 2);                              // one per small slot, none left behind
    EXPECT_EQ(r.states().first.fallback.size(), 1u);  // both loads added one; the fill took one
}

TEST(BannerSlots, NothingTheNetworkHoldsReachesADestroyedManager) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());  // loads pending, two bindings queued
    r.w.destroy(r.ads->gameObject());
    r.w.runSeconds(3);
    EXPECT_EQ(r.states().first.status, AdsStatus::NotLoaded);
    EXPECT_FALSE(r.states().first.loaded || r.states().second.loaded || r.states().medium.loaded);
    EXPECT_EQ(r.w.find("HouseAdBanner"), nullptr);  // and what its views drew is gone
    EXPECT_TRUE(r.net().liveBannerViews().empty());
}

TEST(BannerSlots, ReplacedSlotsAreNotReachedEither) {
    AdsRun r;
    ASSERT_TRUE(r.stepToStart());
    r.ads->setSlots(std::make_unique<game::AdSlots>());
    r.w.runSeconds(3);
    EXPECT_FALSE(r.states().first.loaded || r.states().second.loaded || r.states().medium.loaded);
}

TEST(HookList, RemoveTakesTheMostRecentMatchingEntryAndFireCallsAllInOrder) {
    game::HookList list;
    std::vector<std::string> calls;
    int a = 0, b = 0;
    list.add(&a, "Load", [&] { calls.push_back("a1"); });
    list.add(&b, "Load", [&] { calls.push_back("b"); });
    list.add(&a, "Load", [&] { calls.push_back("a2"); });
    list.add(&a, "Other", [&] { calls.push_back("a-other"); });
    list.remove(&a, "Load");     // the most recent of a's "Load": a2
    list.remove(&b, "Missing");  // none: nothing happens
    list.remove(&calls, "Load");
    list.fire();
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a-other"}));
    list.fire();  // firing keeps the entries
    EXPECT_EQ(calls.size(), 6u);
    // An entry that adds while the list fires waits for the next firing.
    game::HookList grows;
    int fired = 0;
    grows.add(&a, "Load", [&] {
        ++fired;
        grows.add(&b, "Load", [&] { ++fired; });
    });
    grows.fire();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(grows.size(), 2u);
}

}  // namespace

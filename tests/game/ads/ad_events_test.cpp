// The ad events and their analytics names, the debug lines they write, and the log switch.
#include "game/ads/ad_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "support/game/ads/ads_run.h"

namespace {

using game::AdEvents;

// Sends each event value through LogSender in a run of its own and checks three things against the
// table: the name adEventName gives, the analytics event recorded and the debug line written.
TEST(AdEvents, EveryMemberHasItsEventNameOrNone) {
    const std::optional<std::string> none;
    // The position in this table is the event's numeric value, so the rows must keep the enum's
    // order. An empty entry marks a member that has no analytics name.
    const std::optional<std::string> names[] = {
        "AdNetworkInitializing",
        "AdNetworkInitialized",
        "AdNetwork_iAd_LoadRequest_H_Ecpm",
        "AdNetwork_iAd_ShowCall_H_Ecpm",
        "AdNetwork_iAd_WillDisplay_H_Ecpm",
        "AdNetwork_iAd_Displayed_H_Ecpm",
        "AdNetwork_iAd_NoInventery_H_Ecpm",
        "AdNetwork_iAd_Closed_H_Ecpm",
        none,  // 8 Interstitial_Loaded_High_Ecpm
        "AdNetwork_rAd_LoadRequest_H_Ecpm",
        none,
        none,
        none,
        none,
        none,
        none,
        none,  // 10 to 16
        "AdNetwork_riAd_LoadRequest_H_Ecpm",
        none,
        none,  // 18, 19
        "AdNetwork_riAd_Displayed_H_Ecpm",
        none,
        none,  // 21, 22
        "AdNetwork_AB_LoadRequest_M_Ecpm",
        "AdNetwork_AB_LoadRequest_L_Ecpm",
        "AdNetwork_AB_ShowCall_M_Ecpm",
        "AdNetwork_AB_ShowCall_L_Ecpm",
        "AdNetwork_AB_Loaded_M_Ecpm",
        "AdNetwork_AB_Loaded_L_Ecpm",
        "AdNetwork_AB_Displayed_M_Ecpm",
        "AdNetwork_AB_Displayed_L_Ecpm",
        "AdNetwork_AB_NoInventory_M_Ecpm",
        "AdNetwork_AB_NoInventory_L_Ecpm",
        "AdNetwork_MB_LoadRequest_M_Ecpm",
        "AdNetwork_MB_LoadRequest_L_Ecpm",
        "AdNetwork_MB_ShowCall_M_Ecpm",
        "AdNetwork_MB_ShowCall_L_Ecpm",
        "AdNetwork_MB_Loaded_M_Ecpm",
        "AdNetwork_MB_Loaded_L_Ecpm",
        "AdNetwork_MB_Displayed_M_Ecpm",
        "AdNetwork_MB_Displayed_L_Ecpm",
        "AdNetwork_MB_NoInventory_M_Ecpm",
        "AdNetwork_MB_NoInventory_L_Ecpm",
    };
    // Ties the table to the enum's count: a member added without a row here, or a row without a
    // member, stops the build.
    static_assert(std::size(names) == game::kAdEventsCount);
    // Starts one below the first value and ends one past the last, so values outside the enum are
    // covered too. They must behave like a member without a name.
    for (int v = -1; v <= game::kAdEventsCount; ++v) {
        SCOPED_TRACE(v);
        ads_test::AdsRun r;
        // Setting up the run may already have written lines, so the count is taken just before the
        // call and compared afterwards.
        const std::size_t lines = r.w.log().messages().size();
        game::LogSender(r.w, static_cast<AdEvents>(v));
        const bool inTable = v >= 0 && v < game::kAdEventsCount;
        // The index is used only when v is inside the table; for -1 and the count itself the
        // expected name is empty.
        const auto expected = inTable ? names[v] : none;
        const auto name = game::adEventName(static_cast<AdEvents>(v));
        EXPECT_EQ(name ? std::optional<std::string>(*name) : none, expected);
        if (expected) {
            EXPECT_EQ(r.events(), std::vector<std::string>{*expected});
            EXPECT_TRUE(r.w.log().contains("ADLOG -> " + *expected));
        } else {  // sends nothing and writes nothing
            EXPECT_TRUE(r.events().empty());
            EXPECT_EQ(r.w.log().messages().size(), lines);
        }
    }
}

TEST(AdEvents, TheLogSwitchSilencesTheLinesButNotTheEvents) {
    auto setting = ads_test::fillingExcept({"mb-me"});
    // An adapter that is not ready normally gets an "ADLOG -> Adapter: ..." line, so this entry
    // gives the switch one more kind of line to silence.
    setting.adapters.push_back({"Partner.Adapter", 0, "Off"});
    ads_test::AdsRun r(setting);
    // Setting Logs to true turns the lines off, not on. It has to happen before time runs, because
    // the start-up writes such lines itself and the loop at the end looks at the whole log.
    game::AdsManager::Logs(r.w) = true;
    r.w.runSeconds(3);
    game::Analytics_Log(r.w, "Custom_Event");
    EXPECT_EQ(r.count("AdNetworkInitialized"), 1);
    // The setting gives "mb-me" no ad, which is what brings about this event; it must still be
    // sent with the lines silenced.
    EXPECT_EQ(r.count("AdNetwork_MB_NoInventory_M_Ecpm"), 1);
    EXPECT_EQ(r.count("Custom_Event"), 1);
    for (const auto& m : r.w.log().messages())
        EXPECT_EQ(m.find("ADLOG -> "), std::string::npos) << m;
}

}  // namespace

// A run with the long-lived objects over a simulated ad network set up by the test: every
// ad unit has an identifier of its own, and a load of a unit fills or fails as the test says.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "game/ads/ad_ids.h"
#include "game/ads/ads_manager.h"
#include "game/ads/network_slots.h"
#include "game/shell/long_lived.h"
#include "services/ad_network.h"
#include "services/analytics_service.h"

namespace ads_test {

inline game::AD_IDs productionIds() {
    game::AD_IDs ids;
    ids.Intersitial = "prod/inter";
    ids.Rewarded_Ad = "prod/rewarded";
    ids.Interstitial_Rewarded_Ad = "prod/rewarded-inter";
    ids.AppOpen_Ad = "prod/app-open";
    ids.Banner_1_ME = "b1-me";
    ids.Banner_1_LE = "b1-le";
    ids.Banner_2_ME = "b2-me";
    ids.Banner_2_LE = "b2-le";
    ids.Big_Banner_ME = "mb-me";
    ids.Big_Banner_LE = "mb-le";
    return ids;
}

inline game::TestAdIds testIds() {
    return {"test~app",      "test/inter", "test/rewarded", "test/rewarded-inter",
            "test/app-open", "test/banner"};
}

// Every load fills after 0.5 s, except the units listed, which fail.
inline services::AdNetworkSetting fillingExcept(std::initializer_list<const char*> failing) {
    services::AdNetworkSetting s;
    s.name = "test";
    s.adapters = services::defaultAdapters();
    for (const char* unit : failing) s.units[unit] = {0.0, 0.5, 0.5, "No fill."};
    return s;
}

struct AdsRun {
    eng::World w;
    game::AdsManager* ads = nullptr;

    explicit AdsRun(services::AdNetworkSetting setting = fillingExcept({}), bool testAds = false) {
        eng::setUpEngine(w);
        services::adNetwork(w).configure(std::move(setting), 1);
        auto& config = game::adUnitConfig(w);
        config.production = productionIds();
        config.test = testIds();
        config.testAds = testAds;
        game::addLongLivedObjects(w);
        ads = game::AdsManager::Instance(w);
        w.step();
    }
    services::AdNetwork& net() { return services::adNetwork(w); }
    game::BannerSlots& banners() { return dynamic_cast<game::NetworkSlots&>(ads->slots()).banners; }
    game::BannerSlotStates& states() { return game::bannerSlotStates(w); }
    game::FullScreenSlots& fullScreen() {
        return dynamic_cast<game::NetworkSlots&>(ads->slots()).fullScreen;
    }
    game::FullScreenStates& fs() { return game::fullScreenStates(w); }
    // Steps until `done` holds, at most `seconds` of frames; whether it did.
    template <class F>
    bool stepUntil(F done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) w.step();
        return done();
    }
    // Presses the close button of the ad on screen once it has one (a rewarded ad after
    // `watch` seconds), then steps a frame; false if no ad was on screen.
    bool closeAd(double watch = 0) {
        auto* ad = net().onScreen();
        if (!ad) return false;
        const double until = w.time().realtime() + watch;
        stepUntil([&] { return ad->closable() && w.time().realtime() >= until; }, watch + 10);
        eng::ScriptedInput finger(w);
        finger.tap(*w.find("HouseAdPage/Shade/Close"));
        w.step();
        return true;
    }
    // Steps until the start block has run (at most 3 s); false if it never did.
    bool stepToStart() {
        for (int i = 0; i < 180 && !ads->initialized(); ++i) w.step();
        return ads->initialized();
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& e : services::analytics(w).events()) out.push_back(e.name);
        return out;
    }
    int count(const std::string& event) {
        int n = 0;
        for (const auto& e : events()) n += e == event;
        return n;
    }
};

}  // namespace ads_test

// Every full-screen format against what a network may do: fill, no fill, a fill slower than
// the 2 s break, a failed show, an ad closed early, a reward before the close, callbacks the
// network repeats. Whatever happens the game goes on, the time scale ends at 1, a reward is
// granted at most once (and for the rewarded ad only when earned), and the break hands back
// exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "support/game/ads/ads_run.h"

namespace {

using ads_test::AdsRun;
using services::FullScreenFormat;

struct Ticker : eng::Component {
    ENG_COMPONENT(Ticker)
    int updates = 0;
    void Update() override { ++updates; }
};

enum class Net { Fill, NoFill, SlowFill, ShowFails, ClosedEarly, RewardBeforeClose, Repeated };

const char* name(Net n) {
    switch (n) {
        case Net::Fill:
            return "fill";
        case Net::NoFill:
            return "no fill";
        case Net::SlowFill:
            return "slow fill";
        case Net::ShowFails:
            return "show failure";
        case Net::ClosedEarly:
            return "closed early";
        case Net::RewardBeforeClose:
            return "reward before close";
        case Net::Repeated:
            return "callbacks repeated";
    }
    return "";
}

const char* unitOf(FullScreenFormat f) {
    switch (f) {
        case FullScreenFormat::Interstitial:
            return "prod/inter";
        case FullScreenFormat::Rewarded:
            return "prod/rewarded";
        case FullScreenFormat::RewardedInterstitial:
            return "prod/rewarded-inter";
        case FullScreenFormat::AppOpen:
            return "prod/app-open";
    }
    return "";
}

services::AdNetworkSetting settingFor(FullScreenFormat f, Net n) {
    auto s = ads_test::fillingExcept({});
    // The rewarded interstitial is reached on the second reward request: the rewarded ad
    // fails to load, so the first request only passes the turn on.
    if (f == FullScreenFormat::RewardedInterstitial) s.units["prod/rewarded"].fillChance = 0;
    auto& u = s.units[unitOf(f)];
    if (n == Net::NoFill) u.fillChance = 0;
    if (n == Net::SlowFill) u.latencyMin = u.latencyMax = 3.0;
    if (n == Net::ShowFails) u.showFailure = 1.0;
    return s;
}

// Asks for the format through the game's own requests.
void ask(AdsRun& r, FullScreenFormat f, int& granted, int& handedBack) {
    switch (f) {
        case FullScreenFormat::Interstitial:
            r.ads->Show_Ad_Inter([&] { ++handedBack; }, false);
            break;
        case FullScreenFormat::Rewarded:
            r.ads->Show_Ad_Reward([&] { ++granted; });
            break;
        case FullScreenFormat::RewardedInterstitial:
            r.ads->Show_Ad_Reward([] {});
            r.ads->Show_Ad_Reward([&] { ++granted; });
            break;
        case FullScreenFormat::AppOpen: {
            auto* platform = r.w.system<eng::PlatformServices>().headless();
            platform->sendToBackground();
            r.w.step();
            platform->bringToForeground();
            break;
        }
    }
}

TEST(FullScreenFaultMatrix, TheGameAlwaysGoesOnAndNothingIsGrantedTwiceOrUnearned) {
    const FullScreenFormat formats[] = {FullScreenFormat::Interstitial, FullScreenFormat::Rewarded,
                                        FullScreenFormat::RewardedInterstitial,
                                        FullScreenFormat::AppOpen};
    const Net nets[] = {Net::Fill,      Net::NoFill,      Net::SlowFill,
                        Net::ShowFails, Net::ClosedEarly, Net::RewardBeforeClose,
                        Net::Repeated};
    for (const FullScreenFormat f : formats) {
        for (const Net n : nets) {
            SCOPED_TRACE(std::string(services::formatName(f)) + ", " + name(n));
            AdsRun r(settingFor(f, n));
            auto& ticker = r.w.createObject("Game").add<Ticker>();
            ASSERT_TRUE(r.stepToStart());
            // A slow fill has not come by the request; the others have.
            r.w.runSeconds(n == Net::SlowFill ? 0.1 : 0.6);
            int granted = 0, handedBack = 0;
            ask(r, f, granted, handedBack);
            r.w.runSeconds(f == FullScreenFormat::Interstitial ? 2.05 : 0.1);
            bool earned = false;
            if (auto* ad = r.net().onScreen()) {
                const auto keep = ad->shared_from_this();
                const bool rewarded =
                    f == FullScreenFormat::Rewarded || f == FullScreenFormat::RewardedInterstitial;
                const double watch = n == Net::ClosedEarly ? 1 : rewarded ? 16 : 0;
                r.closeAd(watch);
                earned = keep->rewardEarned();
                if (n == Net::Repeated) {
                    const auto& cb = keep->callbacks();
                    for (int i = 0; i < 2; ++i) {
                        if (cb.opened) cb.opened();
                        if (cb.closed) cb.closed();
                    }
                    if (f == FullScreenFormat::Rewarded) r.fullScreen().OnRewardedEarned(1);
                }
            }
            r.w.runSeconds(4);  // the slow fill arrives meanwhile, unasked for
            // The game goes on.
            const int updates = ticker.updates;
            r.w.runSeconds(0.5);
            EXPECT_GT(ticker.updates, updates);
            EXPECT_EQ(r.w.time().timeScale(), 1.0f);
            EXPECT_FALSE(r.w.held());
            EXPECT_EQ(r.net().onScreen(), nullptr);
            EXPECT_LE(granted, 1);
            const bool shows = n != Net::NoFill && n != Net::SlowFill && n != Net::ShowFails;
            switch (f) {
                case FullScreenFormat::Rewarded:
                    EXPECT_EQ(granted, earned ? 1 : 0);
                    break;
                case FullScreenFormat::Interstitial:
                    EXPECT_EQ(handedBack, 1);
                    break;
                case FullScreenFormat::RewardedInterstitial:
                    EXPECT_EQ(granted, shows ? 1 : 0);
                    break;
                case FullScreenFormat::AppOpen:
                    break;
            }
            if (f == FullScreenFormat::Rewarded && shows && n != Net::ClosedEarly) {
                EXPECT_EQ(granted, 1);
            }
        }
    }
}

}  // namespace

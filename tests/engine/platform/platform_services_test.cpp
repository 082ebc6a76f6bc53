/*
 * Checks the services through which the game reaches the system, using the headless backend a new
 * World starts with. The tests set conditions or raise app events on that backend and read the
 * outcome through PlatformServices, or look in the backend for what the services asked of it. App
 * state changes wait until World::step() hands them to subscribers, so a test steps the world
 * before expecting one, or calls deliver() itself.
 */
#include "engine/platform/platform_services.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using namespace eng;

TEST(PlatformServices, HeadlessReachabilityDecidesWhetherTheGameIsOnline) {
    struct Case {
        Reachability reach;
        bool online;
    };
    for (const Case c : {Case{Reachability::NotReachable, false}, Case{Reachability::Carrier, true},
                         Case{Reachability::LocalArea, true}}) {
        World w;
        auto& services = platform(w);
        EXPECT_EQ(&services, &w.system<PlatformServices>());
        ASSERT_NE(services.headless(), nullptr) << "headless until a front-end installs one";
        services.headless()->setReachability(c.reach);
        EXPECT_EQ(services.reachability(), c.reach);
        EXPECT_EQ(services.online(), c.online);
    }
}

TEST(PlatformServices, LinksAndQuitRequestsAreRecordedAndLogged) {
    World w;
    auto& services = platform(w);
    auto& headless = *services.headless();
    EXPECT_FALSE(services.quitRequested());
    services.openUrl("https://example.org/privacy");
    services.openUrl("https://example.org/more-games");
    services.quit();
    EXPECT_EQ(headless.openedUrls(), (std::vector<std::string>{"https://example.org/privacy",
                                                               "https://example.org/more-games"}));
    EXPECT_EQ(headless.quitRequests(), 1);
    EXPECT_TRUE(services.quitRequested());
    EXPECT_TRUE(w.log().contains("Opening link https://example.org/privacy"));
    EXPECT_TRUE(w.log().contains("Quit requested"));
}

TEST(PlatformServices, ScreenSafeAreaSleepAndCapture) {
    World w;
    auto& services = platform(w);
    auto& headless = *services.headless();
    headless.setScreenSize({1280, 720});
    EXPECT_EQ(services.screenSize(), (ScreenSize{1280, 720}));
    EXPECT_EQ(services.safeArea(), (ScreenRect{0, 0, 1280, 720})) << "no notch: the whole screen";
    // Leaves 44 free at the left and, as 44 + 1192 = 1236, another 44 at the right; the height
    // loses 20.
    headless.setSafeArea({44, 0, 1192, 700});
    EXPECT_EQ(services.safeArea(), (ScreenRect{44, 0, 1192, 700}));
    headless.clearSafeArea();
    EXPECT_EQ(services.safeArea(), (ScreenRect{0, 0, 1280, 720}));

    EXPECT_EQ(services.sleepTimeout(), kSystemSleepSetting);
    services.setSleepTimeout(kNeverSleep);
    EXPECT_EQ(headless.sleepTimeout(), kNeverSleep);

    // With no source set, the picture takes the screen's size at three bytes a pixel, 1280 x 720 x
    // 3 = 2764800.
    const RgbImage black = services.captureScreen();
    EXPECT_EQ(black.width, 1280);
    EXPECT_EQ(black.height, 720);
    EXPECT_EQ(black.pixels.size(), 1280u * 720u * 3u);
    // One red pixel and one blue. They come back as they are, not stretched to the 1280 x 720
    // screen.
    headless.setScreenSource([] { return RgbImage{2, 1, {255, 0, 0, 0, 0, 255}}; });
    const RgbImage shot = services.captureScreen();
    EXPECT_EQ(shot.pixels, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(headless.captures(), 2);
}

// A backend of the front-end's kind, to check that the services use whatever is installed.
struct FakeBackend : HeadlessPlatform {
    // Differs from both the NotReachable set on the old backend and the LocalArea a new one
    // reports, so the answer shows which backend gave it.
    Reachability reachability() const override { return Reachability::Carrier; }
};

TEST(PlatformServices, AnInstalledBackendReplacesTheHeadlessOne) {
    World w;
    auto& services = platform(w);
    services.headless()->setReachability(Reachability::NotReachable);
    services.install(std::make_unique<FakeBackend>());
    EXPECT_EQ(services.reachability(), Reachability::Carrier);
    // Null brings a headless backend back, so the services still have one to ask. The NotReachable
    // set earlier does not carry over.
    services.install(nullptr);
    ASSERT_NE(services.headless(), nullptr);
    EXPECT_EQ(services.reachability(), Reachability::LocalArea) << "a fresh headless backend";
}

struct Listener : Component {
    ENG_COMPONENT(Listener)
    std::vector<AppState> heard;
    void Awake() override {
        // Passing *this ties the subscription to the component's life. The handler holds a bare
        // this pointer, so without that tie a later delivery would write into a destroyed
        // component.
        platform(world()).subscribe(*this, [this](AppState s) { heard.push_back(s); });
    }
};

TEST(PlatformServices, PauseAndResumeReachSubscribersAtTheNextFrame) {
    World w;
    auto& services = platform(w);
    auto& headless = *services.headless();
    auto& a = w.createObject("a").add<Listener>();
    auto& b = w.createObject("b").add<Listener>();
    headless.sendToBackground();
    EXPECT_TRUE(a.heard.empty()) << "delivered in the frame, not inside the backend's call";
    w.step();
    EXPECT_TRUE(services.paused());
    headless.sendToBackground();  // the same state again is no change
    headless.bringToForeground();
    w.step();
    const std::vector<AppState> expected{AppState::Background, AppState::Foreground};
    EXPECT_EQ(a.heard, expected);
    EXPECT_EQ(b.heard, expected);
    EXPECT_EQ(services.appState(), AppState::Foreground);
    EXPECT_TRUE(w.log().contains("App went to the background"));
}

TEST(PlatformServices, ASubscriberWhoseComponentIsDestroyedIsNeverCalled) {
    World w;
    auto& services = platform(w);
    auto& doomed = w.createObject("doomed");
    doomed.add<Listener>();
    auto& kept = w.createObject("kept").add<Listener>();
    int plainCalls = 0;
    {
        // Bound to any liveness token: here one the test drops.
        auto token = std::make_shared<LifeToken>();
        // The token dies at the closing brace, before anything is delivered, and the subscription
        // does not keep it alive.
        services.subscribe(LifeWatch(token), [&](AppState) { ++plainCalls; });
    }
    // A handler that outlives its component wherever it was copied to.
    std::vector<AppState> late;
    {
        auto& other = w.createObject("other").add<Listener>();
        // The handler touches nothing of the component, so its silence after the destroy comes
        // from the owner passed alongside it.
        services.subscribe(other, [&late](AppState s) { late.push_back(s); });
        w.destroy(other.gameObject());
    }
    w.destroy(doomed);
    w.step();
    EXPECT_EQ(w.find("doomed"), nullptr);
    services.headless()->sendToBackground();
    w.step();
    EXPECT_EQ(kept.heard, std::vector<AppState>{AppState::Background});
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(plainCalls, 0);
    // The one left is kept's own from Awake(): entries of dead owners leave the count and are not
    // just skipped.
    EXPECT_EQ(services.subscriberCount(), 1u);
}

TEST(PlatformServices, SubscribersMayUnsubscribeAndSubscribeWhileBeingCalled) {
    World w;
    auto& services = platform(w);
    auto& owner = w.createObject("o").add<Listener>();
    std::vector<std::string> calls;
    // Captured by reference, because the first handler is made before the id it must remove
    // exists.
    PlatformServices::SubscriptionId second = 0;
    services.subscribe(owner, [&](AppState) {
        calls.push_back("first");
        services.unsubscribe(second);
        services.subscribe(owner, [&](AppState) { calls.push_back("added"); });
    });
    second = services.subscribe(owner, [&](AppState) { calls.push_back("second"); });
    // Calls the handlers at once, without a frame. The first removes second before its turn comes
    // and adds another, which waits for the next delivery.
    services.deliver(AppState::Background);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    // Removing second again does nothing. The handler added in this round waits in its turn, hence
    // one "added" and not two.
    services.deliver(AppState::Foreground);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

}  // namespace

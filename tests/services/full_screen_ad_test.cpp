// The simulated network's full-screen ads: loads by the format's figures, the page with its
// countdown or its reward, the close button, failed shows, one ad on screen at a time, and the
// game held (no Update, scaled time still) while a page is up.
#include "services/full_screen_ad.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "services/ad_network.h"

namespace {

using services::FullScreenAd;
using services::FullScreenFormat;
using Ad = std::shared_ptr<FullScreenAd>;

// Counts its own updates, so a test can see whether the game is running or held.
struct Counter : eng::Component {
    ENG_COMPONENT(Counter)
    int updates = 0;
    void Update() override { ++updates; }
};

// A world with the engine and the simulated ad network set up, plus the helpers the tests share.
// The callbacks append to notes in the order they arrive, so comparing the whole list checks both
// which callbacks ran and their order. The owner token lives as long as this object and is handed
// to loads, callbacks and shows alike.
struct Net {
    eng::World w;
    services::AdNetwork& net;
    std::shared_ptr<eng::LifeToken> owner = std::make_shared<eng::LifeToken>();
    std::vector<std::string> notes;

    // The comma expression runs setUpEngine before the network is fetched from the world. The
    // world is declared before the reference, so it already exists at that point.
    explicit Net(services::AdNetworkSetting s = fill())
        : net((eng::setUpEngine(w), services::adNetwork(w))) {
        net.configure(std::move(s), 1);
    }
    // The setting in which loads are filled after 0.5 s; tests copy it and change single formats.
    static services::AdNetworkSetting fill() {
        std::string error;
        return *services::adNetworkSetting("fill", error);
    }
    // Loads an ad of `format` and steps until it answers; attaches noting callbacks.
    Ad load(FullScreenFormat format, const std::string& unit = "unit") {
        Ad got;
        bool answered = false;
        net.loadFullScreen(format, unit, net.newRequest(), owner,
                           [&](Ad ad, const std::optional<services::AdError>& e) {
                               answered = true;
                               got = std::move(ad);
                               if (e) notes.push_back("load failed: " + e->message);
                           });
        // Gives up after 600 steps, ten seconds at 60 frames a second, so an unanswered load
        // cannot hang the test. A refused load leaves the handle null and its message in notes.
        for (int i = 0; i < 600 && !answered; ++i) w.step();
        if (got) {
            // Attached before the ad is handed back, so a test cannot show it without its
            // callbacks in place.
            services::FullScreenCallbacks cb;
            cb.owner = owner;
            cb.opened = [this] { notes.push_back("opened"); };
            cb.closed = [this] { notes.push_back("closed"); };
            cb.failedToShow = [this](const services::AdError& e) {
                notes.push_back("failed to show: " + e.message);
            };
            got->attach(std::move(cb));
        }
        return got;
    }
    void show(const Ad& ad) {
        // The reward callback is passed for all formats, so an "earned" note from an ad that gives
        // no reward would break the expected list.
        ad->show(owner, [this] { notes.push_back("earned"); });
    }
    // Presses the page's button through simulated input instead of calling close(). A page must be
    // up, because the result of find() is dereferenced.
    void tapClose() {
        eng::ScriptedInput finger(w);
        finger.tap(*w.find("HouseAdPage/Shade/Close"));
    }
};

TEST(FullScreenAd, ALoadAnswersAfterTheFormatsLatencyWithAHandleOrItsError) {
    // Rewarded gets a fill chance of 0, so its load fails after 1 s with its own text; app open
    // fills after 2 s. Interstitial has no entry of its own and keeps the 0.5 s of the base
    // setting.
    auto s = Net::fill();
    s.formats["rewarded"] = {0.0, 1.0, 1.0, "Nothing to watch."};
    s.formats["app_open"] = {1.0, 2.0, 2.0, "No fill."};
    struct Case {
        FullScreenFormat format;
        double answersAfter;
        bool fills;
    };
    for (const Case& c : {Case{FullScreenFormat::Interstitial, 0.5, true},
                          Case{FullScreenFormat::Rewarded, 1.0, false},
                          Case{FullScreenFormat::AppOpen, 2.0, true}}) {
        SCOPED_TRACE(std::string(services::formatName(c.format)));
        Net n(s);
        const double start = n.w.time().realtime();
        const Ad ad = n.load(c.format);
        // The answer can arrive only during a step, so a frame and a half of slack is allowed.
        EXPECT_NEAR(n.w.time().realtime() - start, c.answersAfter, 1.5 / 60);
        EXPECT_EQ(static_cast<bool>(ad), c.fills);
        if (ad) {
            EXPECT_TRUE(ad->canShow());
            EXPECT_EQ(ad->format(), c.format);
        } else {
            EXPECT_EQ(n.notes, std::vector<std::string>{"load failed: Nothing to watch."});
        }
    }
}

TEST(FullScreenAd, AnInterstitialCountsDownFiveSecondsThenItsCloseButtonEndsIt) {
    Net n;
    const Ad ad = n.load(FullScreenFormat::Interstitial);
    ASSERT_TRUE(ad);
    n.show(ad);
    EXPECT_FALSE(ad->canShow());
    // The button exists from the start but is inactive, so the lookup succeeds while a player
    // cannot yet press it.
    ASSERT_NE(n.w.find("HouseAdPage/Shade/Close"), nullptr);
    EXPECT_FALSE(n.w.find("HouseAdPage/Shade/Close")->activeSelf());
    n.w.step();
    EXPECT_EQ(n.notes, std::vector<std::string>{"opened"});
    // One step plus 4.9 s is about 4.92 s, just under the five-second countdown; the further 0.2 s
    // below brings it to about 5.12 s.
    n.w.runSeconds(4.9);
    EXPECT_FALSE(ad->closable());
    ad->close();  // not yet: nothing happens
    EXPECT_TRUE(ad->onScreen());
    n.w.runSeconds(0.2);
    EXPECT_TRUE(ad->closable());
    EXPECT_TRUE(n.w.find("HouseAdPage/Shade/Close")->activeInHierarchy());
    n.tapClose();
    n.w.step();
    EXPECT_FALSE(ad->onScreen());
    EXPECT_EQ(n.net.onScreen(), nullptr);
    EXPECT_EQ(n.notes, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_EQ(n.w.find("HouseAdPage"), nullptr);
    EXPECT_FALSE(n.w.held());
}

TEST(FullScreenAd, ARewardedAdEarnsAfterFifteenSecondsAndClosingEarlierEarnsNothing) {
    for (const FullScreenFormat f :
         {FullScreenFormat::Rewarded, FullScreenFormat::RewardedInterstitial}) {
        // The two times fall on either side of the fifteen seconds a reward takes.
        for (const double closeAt : {3.0, 16.0}) {
            SCOPED_TRACE(std::string(services::formatName(f)) + " closed at " +
                         std::to_string(closeAt));
            Net n;
            const Ad ad = n.load(f);
            ASSERT_TRUE(ad);
            n.show(ad);
            EXPECT_TRUE(ad->closable());  // the close button from the start
            n.w.runSeconds(closeAt);
            n.tapClose();
            n.w.runSeconds(1);
            const bool earned = closeAt > 15;
            EXPECT_EQ(ad->rewardEarned(), earned);
            // The reward has to be reported before the close, so game code can rely on it by the
            // time closed arrives.
            std::vector<std::string> want{"opened"};
            if (earned) want.push_back("earned");
            want.push_back("closed");
            EXPECT_EQ(n.notes, want);
        }
    }
}

TEST(FullScreenAd, WhileAPageIsUpTheGameIsHeldAndItsTimeScaleIsLeftAlone) {
    Net n;
    auto& counter = n.w.createObject("Game").add<Counter>();
    const Ad ad = n.load(FullScreenFormat::Interstitial);
    ASSERT_TRUE(ad);
    bool invoked = false;
    counter.Invoke("later", 0.1, [&] { invoked = true; });
    n.show(ad);
    // Both values are read after show() with no step in between, so the hold has to work from the
    // very next frame.
    const int updates = counter.updates;
    const double scaled = n.w.time().time();
    // Six seconds outlasts the countdown, so the close button can be pressed afterwards, and is
    // far beyond the 0.1 s of the pending Invoke. That Invoke must wait, because it follows the
    // stopped scaled time.
    n.w.runSeconds(6);
    EXPECT_EQ(counter.updates, updates);
    EXPECT_EQ(n.w.time().time(), scaled);
    EXPECT_FALSE(invoked);
    // The hold is kept apart from the time scale, so a scale the game has set itself is not
    // overwritten when a page opens or closes.
    EXPECT_EQ(n.w.time().timeScale(), 1.0f);
    n.tapClose();
    n.w.runSeconds(0.2);
    EXPECT_GT(counter.updates, updates);
    EXPECT_TRUE(invoked);
}

TEST(FullScreenAd, AFailedShowReportsItDrawsNothingAndLeavesTheAdOffered) {
    auto s = Net::fill();
    // A failure chance of 1 makes the show fail whatever the random draw.
    s.formats["interstitial"].showFailure = 1.0;
    Net n(s);
    const Ad ad = n.load(FullScreenFormat::Interstitial);
    ASSERT_TRUE(ad);
    n.show(ad);
    n.w.step();
    EXPECT_EQ(n.notes, std::vector<std::string>{"failed to show: The ad could not be shown."});
    EXPECT_EQ(n.w.find("HouseAdPage"), nullptr);
    EXPECT_FALSE(n.w.held());
    // A failed show does not use the ad up, unlike a successful one, after which canShow() is
    // false.
    EXPECT_TRUE(ad->canShow());
}

TEST(FullScreenAd, OneAdIsOnScreenAtATimeAndADestroyedAdCannotShow) {
    Net n;
    // Both ads are loaded before either is shown, so the second is refused because of the first
    // one's page and not for want of an ad.
    const Ad first = n.load(FullScreenFormat::Rewarded);
    const Ad second = n.load(FullScreenFormat::AppOpen);
    ASSERT_TRUE(first && second);
    n.show(first);
    n.show(second);
    n.w.step();
    EXPECT_EQ(n.net.onScreen(), first.get());
    EXPECT_EQ(n.notes, (std::vector<std::string>{
                           "opened", "failed to show: Another full screen ad is showing."}));
    // The first ad's page is still up, so this load also shows that loading goes on while the game
    // is held.
    const Ad third = n.load(FullScreenFormat::Interstitial);
    ASSERT_TRUE(third);
    third->destroy();
    EXPECT_FALSE(third->canShow());
}

}  // namespace

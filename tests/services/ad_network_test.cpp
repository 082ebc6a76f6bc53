// The simulated ad network: the main-thread queue's one-frame delay, start-up's answer, banner
// loads by the setting and the seed, what a view draws, the full-screen content a tap opens,
// and that nothing reaches an owner that is gone.
#include "services/ad_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"

namespace {

using services::AdNetwork;
using services::BannerSize;
using services::BannerView;

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. An unknown name is
// therefore recorded as a failure, and the test goes on with a default setting.
services::AdNetworkSetting named(const char* name) {
    std::string error;
    auto s = services::adNetworkSetting(name, error);
    EXPECT_TRUE(s) << error;
    return s ? *s : services::AdNetworkSetting{};
}

// A world with its ad network and one owner token. Callbacks are tied to the token's life, so a
// test plays the part of a vanished owner by resetting it.
struct NetWorld {
    eng::World w;
    AdNetwork& net;
    std::shared_ptr<eng::LifeToken> owner = std::make_shared<eng::LifeToken>();
    // `net` is a reference and must be bound in this list, yet the engine has to be set up before
    // the network is asked for. The comma operator does both in order. `w` is declared first, so
    // it already exists here.
    explicit NetWorld(const char* setting = "fill", std::uint64_t seed = 1)
        : net((eng::setUpEngine(w), services::adNetwork(w))) {
        net.configure(named(setting), seed);
    }
    // Loads a banner with callbacks that note what they were told.
    std::shared_ptr<BannerView> banner(std::vector<std::string>& notes, int position = 4) {
        auto view = net.createBannerView("unit", BannerSize::Standard, position);
        services::BannerCallbacks cb;
        cb.owner = owner;
        cb.loaded = [&notes] { notes.push_back("loaded"); };
        cb.failed = [&notes](const services::AdError& e) {
            notes.push_back("failed: " + e.message);
        };
        cb.opened = [&notes] { notes.push_back("opened"); };
        cb.closed = [&notes] { notes.push_back("closed"); };
        // Attached before the load starts, so the answer finds its callbacks in place.
        view->attach(std::move(cb));
        view->load(net.newRequest());
        return view;
    }
};

// The first step runs "first", which posts again; that second piece waits for the following step
// instead of joining the queue being run. The three extra steps show that nothing runs twice.
TEST(AdNetwork, APostedStepRunsDuringTheNextFrameOnlyWhileItsOwnerLives) {
    NetWorld n;
    std::vector<std::string> ran;
    n.net.post(n.owner, [&] {
        ran.push_back("first");
        n.net.post(n.owner, [&] { ran.push_back("posted by the first"); });
    });
    auto gone = std::make_shared<eng::LifeToken>();
    n.net.post(gone, [&] { ran.push_back("owner gone"); });
    // Dropped after posting but before the frame, so the check for a living owner has to happen
    // when the step is run, not when it is posted.
    gone.reset();
    EXPECT_TRUE(ran.empty());  // never in the frame that posted it
    n.w.step();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    n.w.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by the first"}));
    n.w.steps(3);
    EXPECT_EQ(ran.size(), 2u);
}

TEST(AdNetwork, StartUpAnswersWithTheAdapterMapAfterItsLatency) {
    NetWorld n;
    std::vector<services::AdapterStatus> got;
    n.net.initialize(n.owner, [&](const auto& map) { got = map; });
    // Silence at 0.15 seconds and an answer by 0.25 place the latency between the two.
    n.w.runSeconds(0.15);
    EXPECT_TRUE(got.empty());
    n.w.runSeconds(0.1);
    EXPECT_EQ(got, services::defaultAdapters());
    // A start-up whose asker is gone answers nobody.
    bool answered = false;
    auto gone = std::make_shared<eng::LifeToken>();
    n.net.initialize(gone, [&](const auto&) { answered = true; });
    gone.reset();
    n.w.runSeconds(1);
    EXPECT_FALSE(answered);
}

// Both outcomes take equally long: nothing at 0.45 seconds, exactly one note by 0.55. A failed
// load leaves the view without a drawing.
TEST(AdNetwork, BannerLoadsAnswerByTheSetting) {
    struct Case {
        const char* setting;
        double atLeast;  // no answer before this
        std::vector<std::string> notes;
    };
    for (const Case& c :
         {Case{"fill", 0.45, {"loaded"}}, Case{"none", 0.45, {"failed: No fill."}}}) {
        SCOPED_TRACE(c.setting);
        NetWorld n(c.setting);
        std::vector<std::string> notes;
        auto view = n.banner(notes);
        n.w.runSeconds(c.atLeast);
        EXPECT_TRUE(notes.empty());
        n.w.runSeconds(0.1);
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(view->loaded(), c.notes[0] == "loaded");
        // Drawn only once an ad is in it.
        EXPECT_EQ(view->drawn() != nullptr, view->loaded());
    }
}

// Two runs with seed 3 must give the same notes in the same order, and seed 4 a different list.
// The seeds are fixed, so the result does not vary from one run to the next.
TEST(AdNetwork, FlakyLoadsRepeatPerSeedAndFailAboutHalfTheTime) {
    auto run = [](std::uint64_t seed) {
        NetWorld n("flaky", seed);
        std::vector<std::string> notes;
        std::vector<std::shared_ptr<BannerView>> views;
        // The views are kept so that all forty are alive when their answers come.
        for (int i = 0; i < 40; ++i) views.push_back(n.banner(notes));
        n.w.runSeconds(4.1);
        EXPECT_EQ(notes.size(), 40u);
        EXPECT_EQ(n.net.figures().loads, 40);
        EXPECT_EQ(n.net.figures().fills + n.net.figures().failures, 40);
        return std::pair{notes, n.net.figures().fills};
    };
    const auto [a, fillsA] = run(3);
    const auto [b, fillsB] = run(3);
    const auto [c, fillsC] = run(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Half of 40 is 20, and anything from 9 to 31 passes: wide enough for chance, narrow enough to
    // catch a setting that nearly always fills or fails.
    for (int fills : {fillsA, fillsC}) {
        EXPECT_GT(fills, 8);
        EXPECT_LT(fills, 32);
    }
}

TEST(AdNetwork, PublisherAdsOffFailsEveryLoad) {
    NetWorld n;
    // Starts from the setting that fills, so the failure can come only from the publisher's
    // switch. This second `configure` replaces the one made by the constructor.
    auto s = named("fill");
    s.publisher.adsOff = true;
    n.net.configure(s, 1);
    std::vector<std::string> notes;
    auto view = n.banner(notes);
    n.w.runSeconds(0.6);
    EXPECT_EQ(notes, std::vector<std::string>{"failed: Ads are turned off."});
}

TEST(AdNetwork, ATapOnADrawnBannerOpensItsPanelWhoseCloseButtonClosesIt) {
    NetWorld n;
    std::vector<std::string> notes;
    auto view = n.banner(notes, 5);
    n.w.runSeconds(0.6);
    ASSERT_NE(view->drawn(), nullptr);
    eng::ScriptedInput input(n.w);
    auto* banner = view->drawn()->children().front();
    const eng::Vec2 at = input.screenPointOf(*banner);
    // The screen is 1920 by 1080 with y counted upwards, so the right edge is near x 1920 and the
    // bottom near y 0.
    EXPECT_GT(at.x, 1920 - services::bannerSizeReference(BannerSize::Standard).x);  // bottom-right
    EXPECT_LT(at.y, services::bannerSizeReference(BannerSize::Standard).y);
    input.tap(*banner);
    EXPECT_EQ(notes, (std::vector<std::string>{"loaded", "opened"}));
    ASSERT_NE(view->panel(), nullptr);
    input.tap(*banner);  // the panel covers the banner: nothing more opens
    EXPECT_EQ(notes.size(), 2u);
    eng::GameObject* close = n.w.find("HouseAdPanel/Shade/Close");
    ASSERT_NE(close, nullptr);
    input.tap(*close);
    // The tap closes the panel; the step gives its objects a frame to leave the world before they
    // are looked up.
    n.w.step();
    EXPECT_EQ(notes, (std::vector<std::string>{"loaded", "opened", "closed"}));
    EXPECT_EQ(view->panel(), nullptr);
    EXPECT_EQ(n.w.find("HouseAdPanel"), nullptr);
}

TEST(AdNetwork, ABannerSitsAtItsPlaceWithItsPicturesInsideItWhereverItMoves) {
    NetWorld n;
    auto view = n.net.createBannerView("mrec", BannerSize::MediumRectangle, 4);
    // No callbacks were attached: a view loads and draws without anyone listening.
    view->load(n.net.newRequest());
    n.w.runSeconds(0.6);
    ASSERT_NE(view->drawn(), nullptr);
    eng::ScriptedInput input(n.w);
    const eng::Vec2 size = services::bannerSizeReference(BannerSize::MediumRectangle);
    struct Case {
        int position;
        eng::Vec2 centre;  // in screen pixels, origin bottom-left
    };
    // Position 4 comes first and last, so a move that piled up on earlier ones would miss the
    // corner on its return. 6 is the middle of the screen and 3 the top right.
    for (const Case& c :
         {Case{4, {size.x / 2, size.y / 2}}, Case{6, {960, 540}},
          Case{3, {1920 - size.x / 2, 1080 - size.y / 2}}, Case{4, {size.x / 2, size.y / 2}}}) {
        SCOPED_TRACE(c.position);
        view->setPosition(c.position);
        // Fetched again after each move, so the test holds no pointer to a drawing that may have
        // been rebuilt.
        auto* banner = view->drawn()->children().front();
        const eng::Vec2 at = input.screenPointOf(*banner);
        EXPECT_NEAR(at.x, c.centre.x, 1);
        EXPECT_NEAR(at.y, c.centre.y, 1);
        for (const char* part : {"Customer", "AdMark", "Line"}) {
            SCOPED_TRACE(part);
            const eng::GameObject* o = n.w.find(std::string("HouseAdBanner/Banner/") + part);
            ASSERT_NE(o, nullptr);
            const eng::Vec2 p = input.screenPointOf(*o);
            // Compares centres: a picture passes when its middle lies less than half the banner's
            // size from the banner's own middle.
            EXPECT_LT(std::abs(p.x - at.x), size.x / 2);
            EXPECT_LT(std::abs(p.y - at.y), size.y / 2);
        }
    }
}

TEST(AdNetwork, HiddenDestroyedAndDroppedViewsDrawNothing) {
    NetWorld n;
    std::vector<std::string> notes;
    auto view = n.banner(notes);
    n.w.runSeconds(0.6);
    ASSERT_NE(n.w.find("HouseAdBanner"), nullptr);
    view->hide();
    EXPECT_EQ(n.w.find("HouseAdBanner"), nullptr);  // inactive
    view->show();
    EXPECT_NE(n.w.find("HouseAdBanner"), nullptr);
    view->destroy();
    n.w.step();
    EXPECT_EQ(n.w.find("HouseAdBanner"), nullptr);
    view->show();  // a destroyed view does nothing more
    view->load(n.net.newRequest());
    n.w.runSeconds(0.6);
    EXPECT_EQ(n.w.find("HouseAdBanner"), nullptr);
    // The one call counted is the load made by `banner`; the load after `destroy` was not even
    // counted.
    EXPECT_EQ(view->loadCalls(), 1);

    auto dropped = n.banner(notes);
    n.w.runSeconds(0.6);
    ASSERT_NE(n.w.find("HouseAdBanner"), nullptr);
    dropped.reset();  // let go without destroying: the network takes its drawing down
    n.w.steps(2);
    EXPECT_EQ(n.w.find("HouseAdBanner"), nullptr);
    // The test still holds the destroyed view, so the network may go on listing it, but the
    // dropped one must not be at the front.
    EXPECT_TRUE(n.net.liveBannerViews().empty() || n.net.liveBannerViews().front() == view);
}

TEST(AdNetwork, ALoadAnswerNeverReachesAGoneOwner) {
    NetWorld n;
    std::vector<std::string> notes;
    auto view = n.banner(notes);
    // The load is already under way when its owner goes, and 0.6 seconds is long enough for the
    // answer to arrive.
    n.owner.reset();
    n.w.runSeconds(0.6);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(view->loaded());  // the view itself has its ad
}

}  // namespace

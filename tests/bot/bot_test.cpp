#include "bot/bot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/picture.h"
#include "game/makeover/item_selection.h"
#include "game/shell/long_lived.h"
#include "game/shell/sound_index.h"
#include "game/treatment/customer_manager.h"
#include "scenes/level_scenes.h"
#include "support/game/played_tasks.h"

namespace {

using testsupport::completions;
using testsupport::kDefaultOrder;
using testsupport::kMarkerOrder;

struct Played {
    eng::World w;
    bot::BotReport report;
    std::vector<std::string> shots;  // the tasks the shot hook saw

    // warmFrames: frames the level runs before the bot starts (an app shows it first).
    Played(const char* scene, std::uint64_t seed = 1, int warmFrames = 0)
        : w(eng::WorldConfig{seed}) {
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        if (!w.loadSceneNow(scene)) return;
        w.steps(warmFrames);
        bot::BotOptions o;
        o.onTaskFinished = [this](std::string_view t) { shots.emplace_back(t); };
        report = bot::playLevel(w, o);
    }
};

struct BoyLevel {
    const char* scene;
    const std::vector<std::string>* order;
};

// One level a case, so that the plays run side by side.
class BotBoyLevel : public ::testing::TestWithParam<BoyLevel> {};

TEST_P(BotBoyLevel, PlaysToTheMakeoverInItsTaskOrder) {
    {
        const BoyLevel& c = GetParam();
        SCOPED_TRACE(c.scene);
        Played p(c.scene);
        EXPECT_TRUE(p.report.finished) << p.report.message;
        EXPECT_EQ(completions(p.w), *c.order);
        EXPECT_EQ(p.report.tasks, *c.order);
        EXPECT_EQ(p.shots, *c.order);  // one hook call as each task finishes
        auto* cm = p.w.findComponent<game::Customer_Manager>();
        ASSERT_NE(cm, nullptr);
        EXPECT_EQ(cm->select_Task, game::CleaningTask::Hair_Coloring);
        EXPECT_TRUE(cm->IS->itemScroller->gameObject().activeInHierarchy());
        // The bottles' drops soaked in with the lather.
        for (const auto* rec : {&cm->_shampoo, &cm->_antilice_Shampoo})
            for (const auto& d : rec->removeable_Items)
                EXPECT_EQ(d->get<eng::Picture>()->color.a, 0.0f) << d->path();
        for (const auto& hint : cm->web_Cleaner.indicator) EXPECT_FALSE(hint->activeInHierarchy());
        // Each drop of the bottles and the tube is pressed out, and heard, once: seven of
        // shampoo, seven of anti-lice, five of cream.
        int presses = 0;
        for (const auto& call : p.w.system<eng::AudioSystem>().recording()->calls())
            if (call.op == eng::RecordingAudioBackend::Op::Play &&
                call.clip == game::soundClipName(game::sound::kBottlePush))
                ++presses;
        EXPECT_EQ(presses, 7 + 7 + 5);
        // Several minutes of play, as a child would take.
        EXPECT_GT(p.report.gameSeconds, 120.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BotBoyLevel,
                         ::testing::Values(BoyLevel{"Customer1", &kDefaultOrder},
                                           BoyLevel{"Customer4", &kMarkerOrder}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(Bot, SameSeedSameLogOtherSeedsAndALateStartStillFinish) {
    Played a("Customer1", 7), b("Customer1", 7), c("Customer1", 12345, 3);
    ASSERT_TRUE(a.report.finished) << a.report.message;
    EXPECT_EQ(a.w.log().lines(), b.w.log().lines());  // game times included
    EXPECT_TRUE(c.report.finished) << c.report.message;
    EXPECT_EQ(completions(c.w), kDefaultOrder);
}

// The bot's choices come from its seed: three seeds, three plays of the level, every one
// finishing its tasks in the level's order.
TEST(Bot, ThreeSeedsAreThreeDifferentPlaysInTheSameTaskOrder) {
    std::vector<long> frames;
    for (const std::uint64_t seed : {1u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        eng::World w(eng::WorldConfig{seed});
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        ASSERT_TRUE(w.loadSceneNow("Customer1"));
        bot::BotOptions o;
        o.seed = seed;
        const bot::BotReport r = bot::playLevel(w, o);
        EXPECT_TRUE(r.finished) << r.message;
        EXPECT_EQ(r.tasks, kDefaultOrder);
        frames.push_back(r.frames);
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[0], frames[2]);
    EXPECT_NE(frames[1], frames[2]);
}

TEST(Bot, ATaskThatCannotFinishStopsItWithItsName) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    // The first twig can never be touched: the twig task cannot end.
    auto* cm = w.findComponent<game::Customer_Manager>();
    cm->twizzer.removeable_Items[0]->get<eng::BoxArea>()->setEnabled(false);
    std::ostringstream err;
    bot::BotOptions o;
    o.taskSeconds = 20;
    o.err = &err;
    EXPECT_EQ(bot::runBot(w, o), 1);
    EXPECT_NE(err.str().find("Twing_Leaf_Clean did not finish within 20 s"), std::string::npos)
        << err.str();
    EXPECT_TRUE(
        w.log().contains("bot: the task Twing_Leaf_Clean did not finish within 20 s of game time"));
}

TEST(Bot, ASceneWithoutATreatmentIsRefused) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("Empty", [](eng::World& world) { world.createObject("Nothing"); });
    ASSERT_TRUE(w.loadSceneNow("Empty"));
    std::ostringstream err;
    bot::BotOptions o;
    o.err = &err;
    EXPECT_EQ(bot::runBot(w, o), 1);
    EXPECT_NE(err.str().find("holds no boy treatment"), std::string::npos);
}

}  // namespace

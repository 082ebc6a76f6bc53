/*
 * Has the bot play the girl levels from start to finish and checks the order in which their tasks
 * complete. Each play gets a world of its own, which is kept with the bot's report so that a test
 * can compare the two afterwards. The order is checked twice, in the bot's report and in the
 * completions read from the world. A last test repeats a play with the same seed and expects the
 * same log and frame count.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/scroll_rect.h"
#include "game/makeover/girl_item_selection.h"
#include "game/scratch/erase_progress.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "scenes/level_scenes.h"
#include "support/game/played_tasks.h"

namespace {

using testsupport::completions;

struct Played {
    eng::World w;
    bot::BotReport report;

    // The seed goes to the world only; the bot plays with its default options. If the scene does
    // not load, nothing is played and the report stays as it was constructed.
    explicit Played(const char* scene, std::uint64_t seed = 1) : w(eng::WorldConfig{seed}) {
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        if (!w.loadSceneNow(scene)) return;
        report = bot::playLevel(w);
    }
};

// Showering comes twice, after the shampoo and after the lice, so a task's name alone does not
// give its place.
const std::vector<std::string> kHerDefaultOrder{
    "Twing_Leaf_Clean",  "Web_Clean",    "Shampoo",   "Showering",  "Hair_Cleaning", "Hair_Cutting",
    "Dandruff_Removing", "LiceKilling",  "Showering", "Drying",     "Comb",          "Pimple_Exit",
    "Pimple_Removing",   "Face_Masking", "Face_Wash", "Face_Clean", "Hair_Styling"};

TEST(GirlBot, PlaysCustomer2ToTheMakeoverInHerTaskOrder) {
    Played p("Customer2");
    EXPECT_TRUE(p.report.finished) << p.report.message;
    EXPECT_EQ(p.report.tasks, kHerDefaultOrder);
    EXPECT_EQ(completions(p.w), kHerDefaultOrder);
    auto* gcm = p.w.findComponent<game::Girl_Customer_Manager>();
    ASSERT_NE(gcm, nullptr);
    // The makeover played on past the colour to her hairstyles and wearables.
    EXPECT_TRUE(p.report.makeoverDone) << p.report.message;
    EXPECT_EQ(gcm->select_Task, game::Girl_Cleaning_Task::Hair_Selection);
    EXPECT_TRUE(gcm->GIS->itemScroller->gameObject().activeInHierarchy());
}

// The same 17 entries as the default order, with the two pimple tasks moved from after Comb to the
// front.
const std::vector<std::string> kHerMarkerOrder{
    "Pimple_Exit",   "Pimple_Removing", "Twing_Leaf_Clean",
    "Web_Clean",     "Shampoo",         "Showering",
    "Hair_Cleaning", "Hair_Cutting",    "Dandruff_Removing",
    "LiceKilling",   "Showering",       "Drying",
    "Comb",          "Face_Masking",    "Face_Wash",
    "Face_Clean",    "Hair_Styling"};

TEST(GirlBot, PlaysCustomer3InTheMarkerOrder) {
    Played p("Customer3");
    EXPECT_TRUE(p.report.finished) << p.report.message;
    EXPECT_EQ(p.report.tasks, kHerMarkerOrder);
    EXPECT_EQ(completions(p.w), kHerMarkerOrder);
}

// The same seed plays the same game: the debug log, game times included, is the same.
TEST(GirlBot, TheSameSeedWritesTheSameLog) {
    Played a("Customer2", 7), b("Customer2", 7);
    ASSERT_TRUE(a.report.finished) << a.report.message;
    EXPECT_EQ(a.w.log().messages(), b.w.log().messages());
    EXPECT_EQ(a.report.frames, b.report.frames);
    // Another seed only has to finish; its log is not compared.
    Played other("Customer2", 12345);
    EXPECT_TRUE(other.report.finished) << other.report.message;
}

}  // namespace

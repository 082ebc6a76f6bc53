/*
 * Loads the girl levels Customer2 and Customer3 through the registered builders and checks what
 * stands in them once a World is running. The parameterised test reads counts, tools and scratch
 * modes off Girl_Customer_Manager. The face test writes select_Task by hand and watches the
 * sprites of GirlFace follow. The last test wraps a level's builder, spoils one thing after it has
 * run and expects the load to be refused. Each run has a World of its own, set up and given its
 * scenes before loadSceneNow, so nothing carries over from one scene to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/trigger_area.h"
#include "game/customer/face_reactions.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "joined_lines.h"
#include "registered_level.h"
#include "scenes/girl_level.h"
#include "scenes/level_scenes.h"

namespace {

using level_test::joined;

struct GirlLevel : ::testing::TestWithParam<const char*> {};

TEST_P(GirlLevel, LoadsPassingItsCheckWithEveryCountHerTasksWaitFor) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow(GetParam())) << joined(w.sceneErrors());
    w.step();
    auto* gcm = w.findComponent<game::Girl_Customer_Manager>(true);
    ASSERT_NE(gcm, nullptr);
    // Customer3 opens on the pimples and Customer2 on the twigs. The flag also picks which tool
    // and item list must be live at the end of this test.
    const bool marker = std::string(GetParam()) == "Customer3";
    EXPECT_EQ(gcm->hasMarker(), marker);
    EXPECT_EQ(gcm->select_Task, marker ? game::Girl_Cleaning_Task::Pimple_Exit
                                       : game::Girl_Cleaning_Task::Twing_Leaf_Clean);
    // These counts are exact, so a piece added to or taken from a level has to be matched here.
    // The scene's own check is as strict: the last test shows it refusing a third web and a
    // seventh-only set of shampoo drops.
    EXPECT_EQ(gcm->web_Cleaner.removeable_Items.size(), 2u);
    EXPECT_EQ(gcm->_shower.removeable_Items.size(), 15u);  // the foamy hair and 14 blobs
    for (const auto& f : gcm->_shower.removeable_Items) EXPECT_EQ(f->tag(), "Foam");
    EXPECT_EQ(gcm->_twizzer.removeable_Items.size(), 7u);
    EXPECT_EQ(gcm->dandruff_Remove.removeable_Items.size(), 7u);
    EXPECT_EQ(gcm->_pimple_Remover.removeable_Items.size(), 8u);
    for (const auto& p : gcm->_pimple_Remover.removeable_Items) EXPECT_GE(p->childCount(), 5u);
    EXPECT_EQ(gcm->_shampoo.removeable_Items.size(), 8u);
    EXPECT_EQ(gcm->_antilice_Shampoo.removeable_Items.size(), 8u);
    EXPECT_EQ(gcm->_spray.removeable_Items.size(), 2u);
    EXPECT_EQ(gcm->_towel.removeable_Items.size(), 10u);
    EXPECT_EQ(gcm->water_Drop.size(), 5u);
    EXPECT_EQ(gcm->tool_Table.size(), 5u);
    // The named pieces: the scissors over the rough hair, the styling tools.
    EXPECT_EQ(gcm->_scissor.tool->name(), "Scissor");
    EXPECT_EQ(gcm->_scissor.removeable_Items[0]->name(), "Rough_Hair");
    EXPECT_EQ(gcm->_straightner->name(), "Straightner");
    EXPECT_EQ(gcm->_curler->name(), "Curler");
    // Each rubbing tool knows its watcher, and the surfaces take no input until held.
    for (const auto* tool : {gcm->_scissor.tool.get(), gcm->brush_For_Mask.get()}) {
        // The assertion leaves the test on null, so the dereference below is not reached without a
        // script.
        const auto* d = tool->get<game::MyDragScript>();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->_Scratch);
    }
    // The two cards work in opposite directions: rubbing with the scissors' card erases, while the
    // green card restores.
    EXPECT_EQ(gcm->_scissor.removeable_Items[0]->get<game::ScratchDemoUI>()->SelectMode,
              game::ScratchMode::Erase);
    EXPECT_EQ(gcm->green_ScratchCard->get<game::ScratchDemoUI>()->SelectMode,
              game::ScratchMode::Restore);
    // The first task's tool and item are ready, the others wait.
    auto* first = marker ? gcm->_pimple_Remover.tool.get() : gcm->_twizzer.tool.get();
    // Customer3 starts with the pimple remover, Customer2 with the twizzer.
    EXPECT_TRUE(first->get<game::MyDragScript>()->enabled());
    auto& items = marker ? gcm->_pimple_Remover.removeable_Items : gcm->_twizzer.removeable_Items;
    // List order matters here: entry 0 takes input from the start while entry 1 is still off.
    EXPECT_TRUE(items[0]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(items[1]->get<eng::BoxArea>()->enabled());
    // Webs are the opening task in neither level, so this tool must be off in both.
    EXPECT_FALSE(gcm->web_Cleaner.tool->get<game::MyDragScript>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Girls, GirlLevel, ::testing::Values("Customer2", "Customer3"));

// She smiles for a moment as a task is finished, then looks on again; each girl with her own
// eyes and lips.
TEST(GirlLevelFace, SmilesAsATaskIsFinished) {
    struct Case {
        const char* scene;
        std::string eyes, lips;  // the folders of her eyes and her lips
    };
    // Eyes and lips have separate folders because Customer3 mixes them: her eyes come from
    // customer3/ but her lips from girl/, as Customer2's do.
    for (const Case& c :
         {Case{"Customer2", "girl/", "girl/"}, Case{"Customer3", "customer3/", "girl/"}}) {
        SCOPED_TRACE(c.scene);
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        ASSERT_TRUE(w.loadSceneNow(c.scene)) << joined(w.sceneErrors());
        w.step();
        auto* face = w.findComponent<game::GirlFace>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->eyes->sprite, c.eyes + "eyes_neutral");
        // Setting the task directly stands in for finishing one. Neither girl starts on Web_Clean,
        // so it is a change for both, and one step is enough for the face to answer.
        face->gcm->select_Task = game::Girl_Cleaning_Task::Web_Clean;
        w.step();
        EXPECT_EQ(face->eyes->sprite, c.eyes + "eyes_happy");
        EXPECT_EQ(face->lips->sprite, c.lips + "lips_smile");
        // The wait has to outlast the smile, or the neutral sprites below would be read too early.
        w.steps(120);
        EXPECT_EQ(face->eyes->sprite, c.eyes + "eyes_neutral");
        EXPECT_EQ(face->lips->sprite, c.lips + "lips_neutral");
    }
}

// A girl's scene with a count broken does not start, and names the field.
TEST(GirlLevelCheck, BrokenCountsAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        // A plain function pointer will do because the lambdas below capture nothing.
        void (*breakIt)(game::Girl_Customer_Manager&);
        const char* field;
    };
    const Case cases[] = {
        {"a third web",
         [](game::Girl_Customer_Manager& m) {
             // The first web is entered a second time, which raises the count from 2 to 3 without
             // building a new object.
             m.web_Cleaner.removeable_Items.push_back(m.web_Cleaner.removeable_Items[0]);
         },
         "web_Cleaner.removeable_Items"},
        {"seven shampoo drops",
         [](game::Girl_Customer_Manager& m) { m._shampoo.removeable_Items.pop_back(); },
         "_shampoo.removeable_Items"},
        {"the dust layer among the shower's layers",
         [](game::Girl_Customer_Manager& m) { m._shower.removeable_Items.push_back(m.dust_layer); },
         "_shower.removeable_Items"},
        {"scissors without a watcher",
         [](game::Girl_Customer_Manager& m) {
             m._scissor.tool->get<game::MyDragScript>()->_Scratch = {};
         },
         "_scissor.tool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World w;
        eng::setUpEngine(w);
        auto* breakIt = c.breakIt;
        w.scenes().add("Customer2",
                       [breakIt, build = level_test::levelBuilder("Customer2")](eng::World& world) {
                           // The real builder has to run first, since the manager does not exist
                           // before it. The break still comes early enough for the load to notice
                           // it.
                           build(world);
                           breakIt(*world.findComponent<game::Girl_Customer_Manager>(true));
                       });
        EXPECT_FALSE(w.loadSceneNow("Customer2"));
        const std::string all = joined(w.sceneErrors());
        EXPECT_NE(all.find("Scene \"Customer2\""), std::string::npos) << all;
        EXPECT_NE(all.find(c.field), std::string::npos) << all;
    }
}

}  // namespace

/*
 * Loads the boy levels Customer1 and Customer4, and in one test every registered level, to check
 * the Customer_Manager's lists, the opening tools and the scene check itself. Refusals are tested
 * by registering a builder under the level's name that runs the real one and then damages the
 * manager; loadSceneNow must return false and sceneErrors must name the field. The hair drop test
 * moves through time instead, running the same coroutine twice with a wipe between. Each scene
 * gets a fresh World, so a broken one cannot affect the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/trigger_area.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "joined_lines.h"
#include "registered_level.h"
#include "scenes/boy_level.h"
#include "scenes/level_scenes.h"

namespace {

using level_test::joined;

// The parameter is the scene name, supplied by the INSTANTIATE line below.
struct Level : ::testing::TestWithParam<const char*> {};

TEST_P(Level, LoadsPassingItsCheckWithEveryCountTheTasksWaitFor) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow(GetParam())) << joined(w.sceneErrors());
    w.step();
    auto* cm = w.findComponent<game::Customer_Manager>(true);
    ASSERT_NE(cm, nullptr);
    const bool marker = std::string(GetParam()) == "Customer4";
    // C4M is set in Customer4 alone, and that level opens on the pimples instead of the twigs.
    EXPECT_EQ(static_cast<bool>(cm->C4M), marker);
    EXPECT_EQ(cm->select_Task,
              marker ? game::CleaningTask::Pimple_Exit : game::CleaningTask::Twing_Leaf_Clean);
    // The counts are exact and differ from the girls' in places: three webs here against two, and
    // 35 shower pieces against 15. Changing a level's pieces means changing them here as well.
    EXPECT_EQ(cm->web_Cleaner.removeable_Items.size(), 3u);
    EXPECT_EQ(cm->_shower.removeable_Items.size(), 35u);
    EXPECT_EQ(cm->twizzer.removeable_Items.size(), 7u);
    EXPECT_EQ(cm->dandruff_Remove.removeable_Items.size(), 7u);
    EXPECT_EQ(cm->_pimple_Remover.removeable_Items.size(), 8u);
    for (const auto& p : cm->_pimple_Remover.removeable_Items) EXPECT_GE(p->childCount(), 5u);
    EXPECT_EQ(cm->_shampoo.removeable_Items.size(), 7u);
    EXPECT_EQ(cm->_antilice_Shampoo.removeable_Items.size(), 7u);
    EXPECT_EQ(cm->_cream.removeable_Items.size(), 5u);
    EXPECT_EQ(cm->_spray.removeable_Items.size(), 2u);
    EXPECT_EQ(cm->_towel.removeable_Items.size(), 10u);
    EXPECT_EQ(cm->water_Drop.size(), 5u);
    // The first task's tool and item are ready, the others wait.
    auto* first = marker ? cm->_pimple_Remover.tool.get() : cm->twizzer.tool.get();
    // Customer4 begins with the pimple remover, Customer1 with the twizzer. The web cleaner,
    // checked last, is first in neither and must be off.
    EXPECT_TRUE(first->get<game::MyDragScript>()->enabled());
    auto& items = marker ? cm->_pimple_Remover.removeable_Items : cm->twizzer.removeable_Items;
    // Entry 0 alone of these two takes input at the start, so the order of the list is part of
    // what is tested.
    EXPECT_TRUE(items[0]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(items[1]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(cm->web_Cleaner.tool->get<game::MyDragScript>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Boys, Level, ::testing::Values("Customer1", "Customer4"));

// Every level scene the game registers passes its check and starts.
TEST(LevelCheck, EveryRegisteredLevelPassesItsCheck) {
    // This registry serves only to list the names; each World below has its own and needs the
    // scenes registered again.
    eng::SceneRegistry registry;
    scenes::registerLevelScenes(registry);
    // Without this an empty registry would skip the loop and the test would pass having loaded
    // nothing.
    ASSERT_GE(registry.size(), 2u);
    for (const std::string& name : registry.names()) {
        SCOPED_TRACE(name);
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        EXPECT_TRUE(w.loadSceneNow(name)) << joined(w.sceneErrors());
        EXPECT_TRUE(w.checkScene().empty());
        w.steps(3);
        // Checked a second time after three steps, to catch a reference that is lost once the
        // scripts have begun to run.
        EXPECT_TRUE(w.checkScene().empty()) << joined(w.checkScene());
    }
}

// A scene with a reference taken out does not start, and says where the hole is.
TEST(LevelCheck, AMissingReferenceNamesSceneObjectAndField) {
    eng::World w;
    eng::setUpEngine(w);
    // The wrapper takes the level's own name, so the errors read as they would for the real scene.
    w.scenes().add("Customer1",
                   [customer1 = level_test::levelBuilder("Customer1")](eng::World& world) {
                       customer1(world);
                       auto* cm = world.findComponent<game::Customer_Manager>(true);
                       // Two faults are made at once and both must be reported, which shows that
                       // the check goes on after its first finding. The shower list drops from 35
                       // to 34 entries.
                       cm->fillbar = nullptr;
                       cm->_shower.removeable_Items.pop_back();
                   });
    EXPECT_FALSE(w.loadSceneNow("Customer1"));
    const std::string all = joined(w.sceneErrors());
    EXPECT_NE(all.find("Scene \"Customer1\": object \"Customer_Manager\" (Customer_Manager): field "
                       "\"fillbar\" is not set"),
              std::string::npos)
        << all;
    // This message comes from BoyLevelCheck and the one above from Customer_Manager, so errors
    // from two components end up in the same list.
    EXPECT_NE(all.find("(BoyLevelCheck): field \"_shower.removeable_Items\" has 34 entries, needs "
                       "exactly 35"),
              std::string::npos)
        << all;
}

}  // namespace

#include "engine/core/routine.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"

namespace {

// The drying pass shows the hair drops again by playing their "Fade" preset, which the towel
// pass has already completed; the drops carry RevealAgain so that they show all the same.
TEST(LevelDrops, TheHairDropsShowAgainForTheDryingPass) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    w.step();
    auto* cm = w.findComponent<game::Customer_Manager>();
    auto alphaOf = [](const eng::Ref<eng::GameObject>& d) {
        return d->get<eng::Picture>()->color.a;
    };

    // The coroutine is started directly, which spares the test from playing through the tasks that
    // lead up to it.
    cm->StartCoroutine(cm->WaterDropAnim(), "WaterDropAnim");  // after the first shower
    // Three seconds must cover the whole reveal, as all the drops are read straight afterwards.
    w.runSeconds(3);
    for (const auto& d : cm->_towel.removeable_Items) {
        EXPECT_TRUE(d->activeInHierarchy());
        EXPECT_FLOAT_EQ(alphaOf(d), 1.0f) << d->path();
        // The towel wipes it: the fade to nothing, then the manager hides it.
        eng::tweens(w).fade(*d->get<eng::Picture>(), 0.0f, 0.1f);
    }
    // Half a second is well over the 0.1 second fade, so the drops have reached alpha 0 before
    // they are hidden. Hiding them earlier would leave the wipe unfinished and the second pass
    // would start from another state.
    w.runSeconds(0.5);
    // The drops are now both inactive and transparent, so making them active again is not enough
    // to show them.
    for (const auto& d : cm->_towel.removeable_Items) d->SetActive(false);

    cm->StartCoroutine(cm->WaterDropAnim(), "WaterDropAnim");  // after the second shower
    w.runSeconds(3);
    for (const auto& d : cm->_towel.removeable_Items) {
        EXPECT_TRUE(d->activeInHierarchy()) << d->path();
        // The preset still reads as complete, so a new run of it cannot explain the alpha of 1
        // below.
        EXPECT_TRUE(eng::findPreset(*d.get(), "Fade")->isComplete());  // played, not restarted
        // Up from 0 after the wipe; a drop that was only made active would fail here.
        EXPECT_FLOAT_EQ(alphaOf(d), 1.0f) << d->path();
    }
}

// The layout rules that keep the scripts' routines alive are part of the check.
TEST(LevelCheck, RoutineOwnersThatWouldBeSwitchedOffAreRefused) {
    struct Case {
        const char* what;
        // Receives the manager after the real builder has finished, so the lists and objects it
        // damages are already there.
        std::function<void(game::Customer_Manager&)> breakIt;
        const char* expected;
    };
    // The cases on counts each remove one entry from a full list: 7 twigs become 6, 8 pimples 7
    // and 10 hair drops 9. The others keep the counts and break a rule about where an object sits,
    // what its animation does or what its script refers to.
    const Case cases[] = {
        {"dandruff bin in the panel",
         [](game::Customer_Manager& cm) { cm.dustBin2->setParent(cm.dandruff_Panel.get()); },
         "field \"dustBin2\" lies inside dandruff_Panel"},
        {"pick switching its item off",
         [](game::Customer_Manager& cm) {
             // Any twig would do; the third is taken so that the message must carry the right
             // index, [2].
             auto* twig = cm.twizzer.removeable_Items[2].get();
             eng::AnimatorController c;
             // The clip's second key turns the active state to false, which is what the check has
             // to find.
             c.state("Pick", eng::ClipBuilder("Pick", 1).active("", {{0, true}, {1, false}}));
             twig->get<eng::Animator>()->setController(std::move(c));
         },
         "field \"twizzer.removeable_Items[2]\" pick animation switches"},
        {"scratching tool without its watcher",
         [](game::Customer_Manager& cm) {
             // The script itself stays on the razor, so the field is reported for the cleared
             // watcher and not for a lost component.
             cm.razor->get<game::MyDragScript>()->_Scratch = nullptr;
         },
         "field \"razor\""},
        {"six twigs", [](game::Customer_Manager& cm) { cm.twizzer.removeable_Items.pop_back(); },
         "field \"twizzer.removeable_Items\" has 6 entries, needs exactly 7"},
        {"seven pimples",
         [](game::Customer_Manager& cm) { cm._pimple_Remover.removeable_Items.pop_back(); },
         "field \"_pimple_Remover.removeable_Items\" has 7 entries, needs exactly 8"},
        {"nine hair drops",
         [](game::Customer_Manager& cm) { cm._towel.removeable_Items.pop_back(); },
         "field \"_towel.removeable_Items\" has 9 entries, needs exactly 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World w;
        eng::setUpEngine(w);
        w.scenes().add("Customer4",
                       [&c, build = level_test::levelBuilder("Customer4")](eng::World& world) {
                           build(world);
                           // Must follow build, because the manager is looked up in the finished
                           // scene.
                           c.breakIt(*world.findComponent<game::Customer_Manager>(true));
                       });
        EXPECT_FALSE(w.loadSceneNow("Customer4"));
        const std::string all = joined(w.sceneErrors());
        // The expected text is only a part of the line, so the razor case can stop at the field's
        // name. The whole error text is printed when it is not found.
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        EXPECT_NE(all.find("Scene \"Customer4\""), std::string::npos) << all;
    }
}

}  // namespace

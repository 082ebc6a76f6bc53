#include "bot/bot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "scenes/level_scenes.h"
#include "game/treatment/customer_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_card.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/picture.h"

namespace {

std::vector<std::string> completions(eng::World& w) {
    std::vector<std::string> out;
    const std::string suffix = " is Complete!";
    for (const auto& line : w.log().messages())
        if (line.size() > suffix.size() && line.ends_with(suffix))
            out.push_back(line.substr(0, line.size() - suffix.size()));
    return out;
}

TEST(Bot, PlaysCustomer1ToTheMakeoverInTheDefaultOrder) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    std::ostringstream err;
    bot::BotOptions o;
    o.err = &err;
    const bot::BotReport r = bot::playLevel(w, o);
    EXPECT_TRUE(r.finished) << r.message;
    const std::vector<std::string> expected{
        "Twing_Leaf_Clean", "Web_Clean", "Shampoo",   "Showering",     "Hair_Cleaning",
        "Dandruff_Removing", "LiceKilling", "Showering", "Drying",     "Comb",
        "Pimple_Exit",      "Pimple_Removing", "Trimming", "Shaving_Cream", "Shaving",
        "Injury",           "Face_Cream", "Face_Wash", "Face_Clean"};
    EXPECT_EQ(completions(w), expected);
    EXPECT_EQ(r.tasks, expected);
}

}  // namespace
namespace {
TEST(BotDebug, Dump) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow(getenv("SCENE") ? getenv("SCENE") : "Customer1"));
    bot::BotOptions o;
    o.taskSeconds = 180;
    const bot::BotReport r = bot::playLevel(w, o);
    auto* cm = w.findComponent<game::Customer_Manager>(true);
    int open = 0, visible = 0, active = 0;
    for (auto& f : cm->_shower.removeable_Items) {
        open += f->get<eng::BoxArea>()->enabled();
        visible += f->get<eng::Picture>()->color.a > 0.001f;
        active += f->activeInHierarchy();
    }
    printf("cream %d creambool %d %d brush active %d drag %d\n", cm->_cream.Index, cm->creambool[0], cm->creambool[1], cm->brush_For_Cream->activeInHierarchy(), cm->brush_For_Cream->get<game::MyDragScript>()->enabled());
    { auto* fc = cm->scratchCard.get(); auto* ep = fc->get<game::EraseProgress>(); auto* wu = fc->get<game::ScratchDemoUI>(); auto* cd = fc->get<game::ScratchCard>(); printf("face progress %f kitdone %d watcher %d first %d mode %d input %d sum %llu\n", ep->GetProgress(), ep->completed(), wu->completed(), wu->isfirst, (int)cd->Mode(), cd->InputEnabled, (unsigned long long)cd->RenderTexture()->sum()); }
    printf("task %d showerIndex %d open %d visible %d active %d towel %d dust %f\n", (int)cm->select_Task, cm->_shower.Index, open, visible, active, cm->_towel.Index, cm->dust_layer->get<eng::Picture>()->color.a);
    int n = 0;
    for (const auto& l : w.log().lines()) if (n++ < 4000) printf("%s\n", l.c_str());
}
}
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "game/treatment/customer_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_card.h"
#include "engine/ui/button.h"
namespace {
TEST(BotDebug, Button) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    w.step();
    auto* cm = w.findComponent<game::Customer_Manager>(true);
    auto* b = cm->dandruff_Ind->parent();
    b->SetActive(true);
    w.step();
    eng::ScriptedInput f(w);
    auto p = f.screenPointOf(*b);
    auto* hit = w.system<eng::InputSystem>().hitTest(p);
    printf("at %f %f hit %s enabled %d\n", p.x, p.y, hit ? hit->path().c_str() : "none", b->get<eng::Button>()->enabled());
    f.tap(p);
    printf("panel %d\n", cm->dandruff_Panel->activeInHierarchy());
}
}

// The girl fixture scene: it passes the scene check, holds the long-lived objects, and starts
// at her first task with that task's tool and items ready; the check names what is missing.
#include "engine/audio/audio_source.h"
#include "game/ads/ads_manager.h"
#include "game/shell/sound_manager.h"
#include "girl_scene.h"
#include "support/game/treatment/girl_fixture.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;

TEST(GirlFixture, LoadsWithEveryReferenceAndStartsAtItsFirstTask) {
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        GirlWorld g({.marker = marker});
        ASSERT_NE(g.gcm, nullptr);
        EXPECT_TRUE(g.w.sceneErrors().empty());
        EXPECT_NE(game::SoundManager::Instance(g.w), nullptr);
        EXPECT_NE(game::AdsManager::Instance(g.w), nullptr);
        EXPECT_EQ(g.gcm->hasMarker(), marker);
        EXPECT_EQ(g.gcm->select_Task,
                  marker ? Girl_Cleaning_Task::Pimple_Exit : Girl_Cleaning_Task::Twing_Leaf_Clean);
        EXPECT_EQ(drag(g.w, "Twizzer").enabled(), !marker);
        EXPECT_TRUE(drag(g.w, "PimpleRemover").enabled());  // its row sets only Animbool
        EXPECT_EQ(boxOn(g.w, "Twig0"), !marker);
        EXPECT_EQ(boxOn(g.w, "Pimple0"), marker);
        // Created state.
        EXPECT_TRUE(g.gcm->mask_bool && g.gcm->isDandruff && g.gcm->isCutting);
        EXPECT_EQ(g.gcm->content_Index, 1);
        for (bool b : g.gcm->showring) EXPECT_TRUE(b);
        for (bool b : g.gcm->cleaning) EXPECT_TRUE(b);
        for (bool b : g.gcm->checkProgress) EXPECT_FALSE(b);
        for (bool b : g.gcm->combing) EXPECT_FALSE(b);
    }
}

TEST(GirlFixture, TheSceneCheckNamesAMissingReferenceOrAShortList) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("Broken", [](eng::World& world) {
        game::buildGirlFixture(world);
        auto* gcm = world.findComponent<game::Girl_Customer_Manager>(true);
        gcm->tool_Table.resize(4);
        gcm->_spray.tool = nullptr;
        gcm->_pimple_Remover.removeable_Items.pop_back();
        gcm->_twizzer.tool_Pos = nullptr;
    });
    EXPECT_FALSE(w.loadSceneNow("Broken"));
    for (const char* field :
         {"tool_Table", "_spray.tool", "_pimple_Remover.removeable_Items", "_twizzer.tool_Pos"}) {
        bool named = false;
        for (const auto& e : w.sceneErrors())
            if (e.find(field) != std::string::npos) named = true;
        EXPECT_TRUE(named) << field;
    }
}

TEST(GirlFixture, FinishingTheShowerStopsTheToolSound) {
    GirlWorld g;
    auto& sound = *game::SoundManager::Instance(g.w);
    sound.PlayToolSound(1, true);
    ASSERT_TRUE(sound.audio_src_Tool->isPlaying());
    auto& gcm = *g.gcm;
    gcm.select_Task = Girl_Cleaning_Task::Showering;
    gcm.showring[0] = false;
    gcm.cleaning[0] = false;  // the second shower
    gcm._shower.Index = static_cast<int>(gcm._shower.removeable_Items.size());
    gcm.FoamRemove(obj(g.w, "Foam0"));
    EXPECT_FALSE(sound.audio_src_Tool->isPlaying());
    EXPECT_EQ(gcm.select_Task, Girl_Cleaning_Task::Drying);
}

}  // namespace

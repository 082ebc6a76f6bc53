// The girl fixture scene: her created state, the first task's items ready, and the shower's
// end stopping the tool sound.
#include "engine/audio/audio_source.h"
#include "game/shell/sound_manager.h"
#include "support/game/girl_scene.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;

// (The load, the first task and the scene check, as for the boy:
// treatment_shared/fixture_test.cpp.)
TEST(GirlFixture, StartsWithHerCreatedStateAndTheFirstTasksItemsOpen) {
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        GirlWorld g({.marker = marker});
        ASSERT_NE(g.gcm, nullptr);
        EXPECT_EQ(g.gcm->hasMarker(), marker);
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

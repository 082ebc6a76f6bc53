#include "boy_scene.h"
#include "game/ads/ads_manager.h"
#include "game/shell/sound_manager.h"

namespace {

using namespace boytest;

TEST(BoyFixture, LoadsWithEveryReferenceAndStartsAtItsFirstTask) {
    for (const bool marker : {false, true}) {
        BoyWorld b({.marker = marker});
        ASSERT_NE(b.cm, nullptr);
        EXPECT_TRUE(b.w.sceneErrors().empty());
        EXPECT_NE(game::SoundManager::Instance(b.w), nullptr);
        EXPECT_NE(game::AdsManager::Instance(b.w), nullptr);
        EXPECT_EQ(b.cm->select_Task,
                  marker ? game::CleaningTask::Pimple_Exit : game::CleaningTask::Twing_Leaf_Clean);
        EXPECT_EQ(drag(b.w, "Twizzer").enabled(), !marker);
        EXPECT_EQ(drag(b.w, "PimpleRemover").enabled(), marker);
    }
}

}  // namespace

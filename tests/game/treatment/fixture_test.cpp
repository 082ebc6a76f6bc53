/*
 * Loads the boy's treatment scene once whole and once damaged on purpose. The whole scene must
 * load without errors and start at the task and tool that the marker flag selects. The damaged one
 * is built by its own scene function, so the gaps exist before the load checks run, and the load
 * must then be refused.
 */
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

namespace {

TEST(BoyFixture, TheSceneCheckNamesWhatTheTreatmentIsMissing) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("Broken", [](eng::World& world) {
        game::buildBoyFixture(world);
        auto* cm = world.findComponent<game::Customer_Manager>(true);
        cm->tool_Table.pop_back();
        cm->_pimple_Remover.removeable_Items.pop_back();  // eight cleanings could never finish
        cm->razor = nullptr;
    });
    EXPECT_FALSE(w.loadSceneNow("Broken"));
    // The errors are joined into one text because their order does not matter. All three gaps must
    // be named by a single load, so the check may not stop at the first.
    std::string all;
    for (const auto& e : w.sceneErrors()) all += e + "\n";
    EXPECT_NE(all.find("tool_Table"), std::string::npos) << all;
    EXPECT_NE(all.find("_pimple_Remover.removeable_Items"), std::string::npos) << all;
    EXPECT_NE(all.find("razor"), std::string::npos) << all;
}

}  // namespace

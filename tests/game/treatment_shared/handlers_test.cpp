// The task handlers the boy and the girl have alike: the comb, the dandruff button and its
// blinking hand, two quick tweezer picks, and the mask patches.
#include <string>

#include "customers.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"

namespace {

using namespace customers;

// Calls the managers' task handlers directly on an unmarked scene, then moves game time forward
// and reads tasks, sprites, active flags and tween presets. Each test first puts the manager into
// the state its handler expects, by setting the task, enabling a tool or raising an index, because
// the earlier tasks are not played through. The waits sit just before or after a moment when
// something should change, often by a frame or two.
template <class C>
class Handlers : public ::testing::Test {};
TYPED_TEST_SUITE(Handlers, Both, Names);

TYPED_TEST(Handlers, TheCombFinishesOnlyOnceTheHairIsCombed) {
    using C = TypeParam;
    using T = typename C::Task;
    auto world = C::make(false);
    auto& m = C::manager(world);
    m.select_Task = T::Comb;
    drag(world.w, "Comb").setEnabled(true);
    // Called with nothing combed yet, the handler must leave the task alone; the same call moves
    // it on once combing[0] is set.
    m.Comb_Complete();
    EXPECT_EQ(m.select_Task, T::Comb);
    m.combing[0] = true;
    m.Comb_Complete();
    EXPECT_EQ(m.select_Task, T::Pimple_Exit);
    EXPECT_TRUE(drag(world.w, "Comb").offDraf);
}

TYPED_TEST(Handlers, TheDandruffButtonOpensThePanelAndTheHandBlinks) {
    using C = TypeParam;
    // The press has to work both while the blink routine is already running and before it has
    // started.
    for (const bool blinkingFirst : {false, true}) {
        SCOPED_TRACE(blinkingFirst ? "blinking before the press" : "blinking after the press");
        auto world = C::make(false);
        auto& m = C::manager(world);
        auto& w = world.w;
        obj(w, "DandruffButton").SetActive(true);
        obj(w, "Panel1").SetActive(true);
        auto& picture = *m.dandruff_Ind->template get<eng::Picture>();
        if (blinkingFirst) {
            m.HandAnim();
            // The extra frame carries the clock past the 0.2 s tick, so the sprite is not read on
            // the edge of the change.
            world.wait(0.2 + kFrame);
            EXPECT_EQ(picture.sprite, "hand_0");
            world.wait(0.2);
            EXPECT_EQ(picture.sprite, "hand_1");
        }
        m.OnClickDandruff();
        EXPECT_TRUE(m.dandruff_Panel->activeSelf());
        EXPECT_TRUE(presetPlaying(w, "DandruffPanel", "Scale"));
        EXPECT_FALSE(obj(w, "Panel1").activeSelf());
        EXPECT_FALSE(obj(w, "DandruffButton").template get<eng::Button>()->enabled());
        EXPECT_FALSE(m.dandruff_Ind->activeSelf());
        if (!blinkingFirst) {
            // The press has just hidden the hand, so it is shown again before blinking is started.
            m.dandruff_Ind->SetActive(true);
            m.HandAnim();
            for (const char* frame : {"hand_0", "hand_1", "hand_0", "hand_1", "hand_0"}) {
                world.wait(0.2);
                EXPECT_EQ(picture.sprite, frame);
            }
        }
    }
}

TYPED_TEST(Handlers, TwoQuickTweezerPicksShowTheirPicturesInTurnAndTheBinComesOnce) {
    using C = TypeParam;
    auto world = C::make(false);
    auto& m = C::manager(world);
    auto& w = world.w;
    auto& rec = C::tweezers(m);
    eng::Ref<eng::GameObject> tweezers = rec.tool;
    // The first pick starts at 0 s and the second at 1 s, so they overlap; each shows its picture
    // 2.5 s after its own start.
    world.runner->StartCoroutine(m.Twing_Leaf_Active(tweezers));
    world.wait(1);
    world.runner->StartCoroutine(m.Twing_Leaf_Active(tweezers));
    // This stops two frames short of 2.5 s (1 + 1.5 s less two frames), where the first picture
    // must still be hidden.
    world.wait(1.5 - 2 * kFrame);
    EXPECT_FALSE(obj(w, "TwizzerLoaded0").activeSelf());
    world.wait(2 * kFrame);  // 2.5 s after the first pick
    EXPECT_TRUE(obj(w, "TwizzerLoaded0").activeSelf());
    EXPECT_FALSE(obj(w, "TwizzerLoaded1").activeSelf());
    // The index goes up when a picture appears, not when a pick starts: it is 1 here although two
    // picks are running.
    EXPECT_EQ(rec.Index, 1);
    EXPECT_TRUE(presetPlaying(w, "DustBin", "In"));
    EXPECT_TRUE(m.dustBin->child(0)->template get<eng::BoxArea>()->enabled());
    world.wait(0.6);  // the bin's slide-in (0.5 s) is over
    EXPECT_FALSE(presetPlaying(w, "DustBin", "In"));
    world.wait(0.4);  // 2.5 s after the second
    EXPECT_TRUE(obj(w, "TwizzerLoaded1").activeSelf());
    EXPECT_EQ(rec.Index, 2);
    EXPECT_FALSE(presetPlaying(w, "DustBin", "In"));  // not slid in again
    // A preset that never ran would not be playing either; being complete shows that the bin did
    // slide in.
    EXPECT_TRUE(eng::findPreset(*m.dustBin.get(), "In")->isComplete());
}

TYPED_TEST(Handlers, TwoMaskPatchesFinishTheFaceWashAndBringTheFaceDrops) {
    using C = TypeParam;
    using T = typename C::Task;
    auto world = C::make(false);
    auto& m = C::manager(world);
    auto& w = world.w;
    // The task before the face wash differs by kind, Face_Cream for the boy and Face_Masking for
    // the girl, so the kind supplies it.
    m.select_Task = C::kBeforeFaceWash;
    m.Next_Tool_Active();
    world.wait(2);
    ASSERT_EQ(m.select_Task, T::Face_Wash);
    auto& spray = drag(w, "Spray");
    spray.setEnabled(false);  // a mask script takes the spray out of the hand
    // The test raises the index itself before each MaskRemove. At 1 the task stays and the next
    // patch's area comes on; at 2 the wash ends and the index returns to 0.
    ++m._spray.Index;
    m.MaskRemove(obj(w, "MaskPatch0"));
    EXPECT_TRUE(spray.enabled());  // handed back
    EXPECT_TRUE(boytest::areaOn(w, "MaskPatch1"));
    EXPECT_EQ(m.select_Task, T::Face_Wash);
    world.wait(1 + kFrame);
    EXPECT_FALSE(obj(w, "MaskPatch0").activeSelf());
    ++m._spray.Index;
    m.MaskRemove(obj(w, "MaskPatch1"));
    EXPECT_EQ(m.select_Task, T::Face_Clean);
    EXPECT_FALSE(m.cleaning[1]);
    EXPECT_EQ(m._spray.Index, 0);
    EXPECT_TRUE(spray.offDraf);
    // The drops are hidden by hand, so finding them active later proves that the finished wash
    // brought them.
    for (int i = 0; i < 5; ++i) obj(w, "FaceDrop" + std::to_string(i)).SetActive(false);
    world.wait(0.5 + kFrame);
    EXPECT_TRUE(obj(w, "FaceDrop0").activeSelf());
    EXPECT_TRUE(presetPlaying(w, "FaceDrop0", "Move"));
    // The drops follow one another 0.2 s apart, so the fifth is out four gaps after the first: 0.5
    // + 0.8 = 1.3 s after the wash ended.
    world.wait(0.2 * 4);
    EXPECT_TRUE(obj(w, "FaceDrop4").activeSelf());
    EXPECT_TRUE(presetPlaying(w, "FaceDrop4", "Move"));
}

}  // namespace

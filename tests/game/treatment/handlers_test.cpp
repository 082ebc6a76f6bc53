// The boy manager's task handlers: their counts, waits and what they open and finish
// (those he has as she has: treatment_shared/handlers_test.cpp).
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "game/shell/sound_manager.h"
#include "support/game/boy_scene.h"

namespace {

using namespace boytest;
using game::CleaningTask;
using T = CleaningTask;

// One step of the 60 Hz clock. Waiting a frame less than a delay and then two frames more pins the
// moment of a change from both sides.
constexpr double kFrame = 1.0 / 60.0;

// Moves the scene to `task` the way the sequencer does: by finishing the task before it.
void enter(BoyWorld& b, T before) {
    // Where this leads also depends on the manager's flags: Showering goes to Hair_Cleaning or to
    // Drying according to cleaning[0], so a test must set those first.
    b.cm->select_Task = before;
    b.cm->Next_Tool_Active();
    b.wait(2);
}

// The test raises Index before each call, as the handler expects. The new count is also the slot
// of the next web: after web 0 it is 1 and Web1 opens; at 3 none is left and the task ends.
TEST(BoyHandlers, ThreeWebsOpenOneAfterAnotherAndTheThirdFinishes) {
    BoyWorld b;
    auto& cm = *b.cm;
    enter(b, T::Twing_Leaf_Clean);
    ASSERT_EQ(cm.select_Task, T::Web_Clean);
    for (int web = 0; web < 2; ++web) {
        ++cm.web_Cleaner.Index;
        cm.WebRemove(obj(b.w, "Web" + std::to_string(web)));
        EXPECT_TRUE(areaOn(b.w, "Web" + std::to_string(web + 1)));
        EXPECT_TRUE(obj(b.w, "WebHint" + std::to_string(web + 1)).activeSelf());
        EXPECT_EQ(cm.select_Task, T::Web_Clean);
        // The next web opens at once, but the cleaned one stays visible for a full second.
        b.wait(1 - kFrame);
        EXPECT_TRUE(obj(b.w, "Web" + std::to_string(web)).activeSelf());
        b.wait(2 * kFrame);
        EXPECT_FALSE(obj(b.w, "Web" + std::to_string(web)).activeSelf());  // 1 s later
    }
    ++cm.web_Cleaner.Index;
    cm.WebRemove(obj(b.w, "Web2"));
    EXPECT_TRUE(drag(b.w, "WebCleaner").offDraf);
    EXPECT_EQ(cm.select_Task, T::Shampoo);
}

// The shower ends when Index is 35 and the first three checkProgress flags are set. FoamRemove
// tests both on each call, so whichever condition comes last finishes the task, provided a call
// follows it.
TEST(BoyHandlers, FirstShowerNeedsThirtyFiveLayersAndTheThreeDustStagesInEitherOrder) {
    for (const bool dustLast : {true, false}) {
        SCOPED_TRACE(dustLast ? "dust stages last" : "35th layer last");
        BoyWorld b;
        auto& cm = *b.cm;
        enter(b, T::Shampoo);
        ASSERT_EQ(cm.select_Task, T::Showering);
        auto* sound = game::SoundManager::Instance(b.w);
        // Sound and water are started here so that the later checks that they have stopped can
        // fail.
        sound->PlayToolSound(1, true);
        cm._shower.tool_P->Play();
        if (dustLast) {
            cm._shower.Index = 35;
            cm.FoamRemove(obj(b.w, "Foam0"));
            // Two stages of three are not enough, even with all 35 layers gone.
            cm.checkProgress[0] = cm.checkProgress[1] = true;
            cm.FoamRemove(obj(b.w, "DustLayer"));
            EXPECT_EQ(cm.select_Task, T::Showering);
            cm.checkProgress[2] = true;
            cm.FoamRemove(obj(b.w, "DustLayer"));
            EXPECT_FALSE(areaOn(b.w, "DustLayer"));
        } else {
            // The fourth flag stays false to show that the first shower does not wait for it.
            cm.checkProgress = {true, true, true, false};
            // With all stages done, 34 layers must still not finish; only the count is missing.
            cm._shower.Index = 34;
            cm.FoamRemove(obj(b.w, "Foam0"));
            EXPECT_EQ(cm.select_Task, T::Showering);
            cm._shower.Index = 35;
            cm.FoamRemove(obj(b.w, "Foam1"));
        }
        EXPECT_EQ(cm.select_Task, T::Hair_Cleaning);
        // Clearing this flag makes the next shower follow the second shower's rule, and the zeroed
        // Index lets it count from the start.
        EXPECT_FALSE(cm.showring[0]);
        EXPECT_EQ(cm._shower.Index, 0);
        EXPECT_FALSE(sound->audio_src_Tool->isPlaying());
        EXPECT_FALSE(cm._shower.tool_P->isEmitting());
        EXPECT_TRUE(drag(b.w, "Shower").offDraf);
        EXPECT_FALSE(areaOn(b.w, "Shower"));
        // Closing covers all five foam layers, although only one or two of them were handed to the
        // handler.
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(areaOn(b.w, "Foam" + std::to_string(i)));
        // The hair drops appear 0.5 s later, one every 0.2 s.
        b.wait(0.5 - kFrame);
        EXPECT_FALSE(obj(b.w, "HairDrop0").activeSelf());
        b.wait(2 * kFrame);
        EXPECT_TRUE(obj(b.w, "HairDrop0").activeSelf());
        EXPECT_FALSE(obj(b.w, "HairDrop1").activeSelf());
        // Drop n appears 0.5 + 0.2 * n seconds after the finish, so the tenth, HairDrop9, is due
        // at 2.3 s. The clock stands one frame past 0.5 s here, and 1.8 s more takes it one frame
        // past that.
        b.wait(0.2 * 9);
        EXPECT_TRUE(obj(b.w, "HairDrop9").activeSelf());
    }
}

TEST(BoyHandlers, SecondShowerNeedsOnlyTheThirtyFiveLayersAndAnExactCount) {
    BoyWorld b;
    auto& cm = *b.cm;
    // With showring[0] off the dust stages are not asked for, so checkProgress is never touched
    // here; cleaning[0] off is what sends this shower on to Drying.
    cm.showring[0] = false;
    cm.cleaning[0] = false;
    enter(b, T::LiceKilling);
    ASSERT_EQ(cm.select_Task, T::Showering);
    cm._shower.Index = 36;  // passed 35 without a call at 35: never finishes
    cm.FoamRemove(obj(b.w, "Foam0"));
    EXPECT_EQ(cm.select_Task, T::Showering);
    cm._shower.Index = 35;
    cm.FoamRemove(obj(b.w, "Foam1"));
    EXPECT_EQ(cm.select_Task, T::Drying);
}

// Both tasks share the towel's counter and the same ten drops. What differs is the tool sent away:
// the towel leaves in either task, the dryer only after Drying.
TEST(BoyHandlers, TenHairDropsByTowelOrDryerFinishAndTheDryerGoesToo) {
    for (const T task : {T::Hair_Cleaning, T::Drying}) {
        SCOPED_TRACE(game::cleaningTaskName(task));
        BoyWorld b;
        auto& cm = *b.cm;
        cm.select_Task = task;
        cm.emptybar->SetActive(true);
        // The bar starts shown and partly filled, so the reset at the end is a visible change.
        cm.fillbar->fillAmount = 0.6f;
        for (int i = 0; i < 10; ++i) {
            // Read before each call, so the last pass proves that nine drops are not enough.
            EXPECT_EQ(cm.select_Task, task);
            ++cm._towel.Index;
            auto& drop = obj(b.w, "HairDrop" + std::to_string(i));
            drop.SetActive(true);
            cm.WaterClean(drop);
            EXPECT_FALSE(drop.activeSelf());
        }
        EXPECT_NE(cm.select_Task, task);
        EXPECT_FALSE(cm.emptybar->activeSelf());
        EXPECT_EQ(cm.fillbar->fillAmount, 0);
        EXPECT_EQ(cm._towel.Index, 0);
        EXPECT_TRUE(drag(b.w, "Towel").offDraf);
        EXPECT_EQ(drag(b.w, "Hair_Dryer").offDraf, task == T::Drying);
    }
}

TEST(BoyHandlers, FiveFaceDropsFinishWithoutTouchingTheBar) {
    BoyWorld b;
    auto& cm = *b.cm;
    cm.cleaning[1] = false;
    cm.select_Task = T::Face_Clean;
    cm.fillbar->fillAmount = 0.4f;
    // The same handler as for hair, but in this task five drops suffice instead of ten.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cm.select_Task, T::Face_Clean);
        ++cm._towel.Index;
        cm.WaterClean(obj(b.w, "FaceDrop" + std::to_string(i)));
    }
    EXPECT_EQ(cm.select_Task, T::Hair_Coloring);
    EXPECT_FALSE(cm.emptybar->activeSelf());
    EXPECT_TRUE(drag(b.w, "Towel").offDraf);
    EXPECT_EQ(cm._towel.Index, 0);
}

TEST(BoyHandlers, DandruffPicksWaitThreeSecondsAndUseTheSecondBin) {
    BoyWorld b;
    auto& cm = *b.cm;
    cm.select_Task = T::Dandruff_Removing;
    b.runner->StartCoroutine(cm.Twing_Leaf_Active(cm.dandruff_Remove.tool));
    b.wait(3 - kFrame);
    EXPECT_FALSE(obj(b.w, "DandruffLoaded0").activeSelf());
    b.wait(2 * kFrame);
    EXPECT_TRUE(obj(b.w, "DandruffLoaded0").activeSelf());
    EXPECT_EQ(cm.dandruff_Remove.Index, 1);
    // Twigs and dandruff keep separate counters: picking a flake must not move the twig count or
    // bring in the first bin.
    EXPECT_EQ(cm.twizzer.Index, 0);
    EXPECT_TRUE(presetPlaying(b.w, "DustBin2", "In"));
    EXPECT_FALSE(presetPlaying(b.w, "DustBin", "In"));
}

// There are eight pimples. The loop does seven squeezes, each opening the next pimple, and the
// eighth stands apart because it closes the squeezing and brings in the cotton instead.
TEST(BoyHandlers, SqueezerShowsTheSkipAfterTheThirdAndTheCottonAfterTheLast) {
    BoyWorld b;
    auto& cm = *b.cm;
    enter(b, T::Comb);
    ASSERT_EQ(cm.select_Task, T::Pimple_Exit);
    for (int squeeze = 1; squeeze <= 7; ++squeeze) {
        b.runner->StartCoroutine(cm.Pimple_Exit());
        // The count rises inside StartCoroutine, before the routine's first wait, so it can be
        // read without running a frame.
        EXPECT_EQ(cm._pimple_Remover.Index, squeeze);
        EXPECT_EQ(cm._skip_Btn->activeSelf(), squeeze >= 3) << squeeze;
        EXPECT_TRUE(obj(b.w, "SqueezerPart1").activeSelf());
        // The tool and the next pimple become usable together, half a second after the squeeze;
        // squeeze 1 opens Pimple1, the second in the list.
        b.wait(0.5 + kFrame);
        EXPECT_TRUE(areaOn(b.w, "Pimple" + std::to_string(squeeze)));
        EXPECT_TRUE(obj(b.w, "PimpleHint" + std::to_string(squeeze)).activeSelf());
        EXPECT_TRUE(drag(b.w, "PimpleRemover").enabled());
        EXPECT_TRUE(obj(b.w, "PimpleRemover").get<eng::BoxArea>()->enabled());
        b.wait(0.5);
    }
    EXPECT_GT(eng::tweens(b.w).countOf(cm._skip_Btn.get()), 0);  // pulsing
    b.runner->StartCoroutine(cm.Pimple_Exit());                  // the last squeeze
    // The last squeeze starts the count over in the same call, so this reads 0 and not 8.
    EXPECT_EQ(cm._pimple_Remover.Index, 0);
    b.wait(0.1 + 0.5 + kFrame);
    EXPECT_NEAR(obj(b.w, "PimpleRemover").transform().localPosition().x, -1500, 1e-3);
    EXPECT_FALSE(cm._skip_Btn->activeSelf());
    for (int i = 0; i < 8; ++i) {
        // All eight areas are open again with their animators off, ready for the cotton to go over
        // the same pimples.
        EXPECT_TRUE(areaOn(b.w, "Pimple" + std::to_string(i)));
        EXPECT_FALSE(cm._pimple_Remover.removeable_Items[i]->get<eng::Animator>()->enabled());
    }
    EXPECT_TRUE(cm.emptybar->activeSelf());
    EXPECT_TRUE(cm.cotton->activeSelf());
    EXPECT_TRUE(cm.cotton_Ind->activeSelf());
    EXPECT_TRUE(presetPlaying(b.w, "Cotton", "In"));
    // Squeezing is only the first half of this task, which stays current until the cleanings are
    // done.
    EXPECT_EQ(cm.select_Task, T::Pimple_Exit);
}

TEST(BoyHandlers, EightCleaningsFillTheBarAndFinishOnePointTwoSecondsAfterTheEighth) {
    BoyWorld b;
    auto& cm = *b.cm;
    cm.select_Task = T::Pimple_Exit;
    cm.emptybar->SetActive(true);
    cm.cotton->SetActive(true);
    cm.fillbar->fillAmount = 0;
    for (int i = 1; i <= 8; ++i) {
        b.runner->StartCoroutine(cm.Clean_Pimple());
        b.wait(0.1 + kFrame);
        // Each cleaning adds an eighth of the bar: 0.125 after the first, 0.375 after the third,
        // full after the eighth.
        EXPECT_NEAR(cm.fillbar->fillAmount, 0.125f * i, 1e-5) << i;
        // The pause is left out after the eighth so that the finish can be timed from that one.
        if (i < 8) b.wait(0.2);
    }
    EXPECT_EQ(cm.select_Task, T::Pimple_Exit);
    b.wait(1.1 - 3 * kFrame);  // 1.2 s after the eighth, less a frame
    EXPECT_EQ(cm.select_Task, T::Pimple_Exit);
    // The cotton is sent away before the task changes, not together with it.
    EXPECT_TRUE(drag(b.w, "Cotton").offDraf);
    b.wait(2 * kFrame);
    EXPECT_EQ(cm.select_Task, T::Pimple_Removing);
    EXPECT_FALSE(cm.emptybar->activeSelf());
    EXPECT_EQ(cm.fillbar->fillAmount, 0);
    EXPECT_EQ(cm._pimple_Remover.Index, 0);
}

// CreamDrop sets creambool[0] at three dabs, and the spreading sets creambool[1]. Either side may
// come last, since both paths end in the same test of the two flags; the log line marks the moment
// it passes.
TEST(BoyHandlers, CreamNeedsBothConditionsInEitherOrderAndFinishesOnce) {
    for (const bool dabsFirst : {true, false}) {
        SCOPED_TRACE(dabsFirst ? "dabs first" : "spread first");
        BoyWorld b;
        auto& cm = *b.cm;
        cm.select_Task = T::Face_Cream;
        cm._cream.Index = 2;  // one dab short
        cm.CreamDrop();
        EXPECT_FALSE(cm.creambool[0]);
        auto dabs = [&] {
            cm._cream.Index = 3;
            cm.CreamDrop();
        };
        auto spread = [&] {
            cm.creambool[1] = true;
            cm.FaceMaskComplete();
        };
        if (dabsFirst) {
            dabs();
            EXPECT_TRUE(cm.creambool[0]);
            EXPECT_FALSE(b.w.log().contains("FaceMaskComplete"));
            spread();
        } else {
            spread();
            EXPECT_FALSE(b.w.log().contains("FaceMaskComplete"));
            dabs();
        }
        EXPECT_TRUE(b.w.log().contains("FaceMaskComplete"));
        // The flag is cleared at once, ahead of the one second wait, so a repeated call in that
        // second cannot start another finish.
        EXPECT_FALSE(cm.creambool[0]);
        cm.FaceMaskComplete();  // a second call finds creambool[0] cleared
        b.wait(1 - kFrame);
        EXPECT_EQ(cm.select_Task, T::Face_Cream);
        b.wait(2 * kFrame);
        EXPECT_EQ(cm.select_Task, T::Face_Wash);
        // A second finish would have moved the task on to Face_Clean by now.
        b.wait(2);
        EXPECT_EQ(cm.select_Task, T::Face_Wash);
        int lines = 0;
        for (const auto& m : b.w.log().messages()) lines += m == "FaceMaskComplete" ? 1 : 0;
        EXPECT_EQ(lines, 1);
    }
}

TEST(BoyHandlers, RashNeedsBothFades) {
    BoyWorld b;
    auto& cm = *b.cm;
    cm.select_Task = T::Injury;
    // One faded rash must leave the task alone. The second flag finishes it within the call, so no
    // wait is needed below.
    cm.rashRemove[0] = true;
    cm.RashRemove();
    EXPECT_EQ(cm.select_Task, T::Injury);
    EXPECT_EQ(cm.lips->sprite, "");
    cm.rashRemove[1] = true;
    cm.RashRemove();
    EXPECT_EQ(cm.select_Task, T::Face_Cream);
    EXPECT_EQ(cm.lips->sprite, "lips_2");
    EXPECT_TRUE(drag(b.w, "Cotton").offDraf);
}

// A routine lives with the object it was started on. The pick is started on the runner, the drops
// and the hiding of the foam on the manager, and switching the runner off may stop only the first.
TEST(BoyHandlers, HandedRoutinesBelongToTheCallerAndTheOthersToTheManager) {
    BoyWorld b;
    auto& cm = *b.cm;
    b.runner->StartCoroutine(cm.Twing_Leaf_Active(cm.twizzer.tool));
    cm.select_Task = T::Showering;
    cm._shower.Index = 35;
    // This lets 35 layers alone finish the shower, without the dust stages.
    cm.showring[0] = false;
    cm.FoamRemove(obj(b.w, "Foam0"));         // starts OffObject and WaterDropAnim on the manager
    b.runner->gameObject().SetActive(false);  // the tweezers script goes away
    // Long enough for the pick, had it lived on, and for the tenth drop at 2.3 s.
    b.wait(3);
    EXPECT_FALSE(obj(b.w, "TwizzerLoaded0").activeSelf());  // its routine went with it
    EXPECT_EQ(cm.twizzer.Index, 0);
    EXPECT_FALSE(obj(b.w, "Foam0").activeSelf());  // the manager's routines ran
    EXPECT_TRUE(obj(b.w, "HairDrop9").activeSelf());
}

TEST(BoyHandlers, ACounterPastItsListIsLoggedAndSkipped) {
    BoyWorld b;
    auto& cm = *b.cm;
    cm.select_Task = T::Web_Clean;
    // The hint list is cut to one entry while the webs keep all three, so at Index 2 the hint is
    // skipped but the area of Web2 still opens.
    cm.web_Cleaner.indicator.resize(1);
    cm.web_Cleaner.Index = 2;
    cm.WebRemove(obj(b.w, "Web1"));
    EXPECT_TRUE(areaOn(b.w, "Web2"));
    EXPECT_TRUE(b.w.log().contains(
        "Customer_Manager: web_Cleaner.indicator[2] is past the list's end, step skipped"));

    // Slots run from 0 to 6, so 7 is one past the end. The copy is skipped, yet the counter still
    // goes on to 8.
    cm.twizzer.Index = 7;
    b.runner->StartCoroutine(cm.Twing_Leaf_Active(cm.twizzer.tool));
    b.wait(2.6);
    EXPECT_EQ(cm.twizzer.Index, 8);
    EXPECT_TRUE(b.w.log().contains(
        "Customer_Manager: twizzer_For_Bustbin[7] is past the list's end, step skipped"));

    // Even with no panels at all the task must change; only the panel steps are dropped.
    cm.tool_Table.clear();
    cm.select_Task = T::Drying;
    cm.Next_Tool_Active();
    EXPECT_EQ(cm.select_Task, T::Comb);
    EXPECT_TRUE(b.w.log().contains("Customer_Manager: tool_Table[2] is missing, step skipped"));
}

}  // namespace

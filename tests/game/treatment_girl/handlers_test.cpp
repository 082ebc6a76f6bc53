// The girl's task handlers: her differences from the boy (two webs, the shower counted by
// the scene's layers with only the dust layer's last stage on the first shower, no particles
// stopped, the face pass finishing a second late, the mask finishing once, the tweezers
// gliding back) and the steps she shares with him (those run on both managers alike:
// treatment_shared/handlers_test.cpp).
#include <cmath>
#include <string>

#include "engine/particles/particle_system.h"
#include "engine/ui/picture.h"
#include "support/game/girl_scene.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;
using T = Girl_Cleaning_Task;

// --- cobwebs

TEST(GirlWebs, TheSecondWebFinishesTheTask) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.select_Task = T::Web_Clean;
    drag(g.w, "WebCleaner").setEnabled(true);
    gcm.web_Cleaner.Index = 1;  // counted by the cobweb script before it calls
    gcm.WebRemove(obj(g.w, "Web0"));
    EXPECT_TRUE(boxOn(g.w, "Web1"));
    EXPECT_TRUE(obj(g.w, "WebHint1").activeSelf());
    EXPECT_EQ(gcm.select_Task, T::Web_Clean);
    // The extra frame carries the clock past the one second mark, so a hide due at exactly 1.0 s
    // has been processed when it is checked.
    g.wait(1.0 + kFrame);
    EXPECT_FALSE(obj(g.w, "Web0").activeSelf());  // hidden a second later

    // The count is set before the call because WebRemove reads it rather than raising it: 1 opened
    // the second web, 2 ends the task.
    gcm.web_Cleaner.Index = 2;
    gcm.WebRemove(obj(g.w, "Web1"));
    EXPECT_TRUE(drag(g.w, "WebCleaner").offDraf);  // sent away
    EXPECT_EQ(gcm.select_Task, T::Shampoo);
    EXPECT_EQ(completions(g.w, "Web_Clean"), 1);
}

// --- the shower

struct ShowerWorld : GirlWorld {
    // The shower tool and the areas of the foam and dust layers are switched on here, so that a
    // later check finding them off proves that the handler did it. Pass a smaller layer count to
    // move the number at which the shower finishes.
    explicit ShowerWorld(bool marker, int layers = 20)
        : GirlWorld({.marker = marker, .showerLayers = layers}) {
        gcm->select_Task = T::Showering;
        drag(w, "Shower").setEnabled(true);
        for (auto& f : gcm->_shower.removeable_Items) f->get<eng::BoxArea>()->setEnabled(true);
        dustArea().setEnabled(true);
    }
    // The dust layer has a polygon area in the marker scene and a box area in the other. The cast
    // gives both branches of the conditional a common base type; without it the two references
    // have unrelated types and the expression does not compile.
    eng::TriggerArea& dustArea() {
        auto& dust = obj(w, "DustLayer");
        return gcm->hasMarker() ? static_cast<eng::TriggerArea&>(*dust.get<eng::PolygonArea>())
                                : *dust.get<eng::BoxArea>();
    }
    // The count is one-based and the layer names are zero-based, so wash(20) stores 20 and hands
    // over Foam19. The count must be at least 1, since 0 would look for a layer named Foam-1.
    void wash(int count) {
        gcm->_shower.Index = count;
        gcm->FoamRemove(obj(w, "Foam" + std::to_string(count - 1)));
    }
};

TEST(GirlShower, FirstShowerNeedsEveryLayerOfTheSceneAndOnlyTheDustLayersLastStage) {
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        ShowerWorld s(marker);
        auto& gcm = *s.gcm;
        // The count reaches 20 on the last pass, which would end a second shower, but showring[0]
        // is still true and checkProgress[2] still false, so the task must stay.
        for (int i = 1; i <= 20; ++i) s.wash(i);
        EXPECT_EQ(gcm.select_Task, T::Showering);  // the dust layer's last stage is not done
        EXPECT_TRUE(gcm.showring[0]);

        // Its last stage completes; stages 0 and 1 are not needed.
        gcm.checkProgress[2] = true;
        EXPECT_FALSE(gcm.checkProgress[0] || gcm.checkProgress[1]);
        // No new count is set here: the 20 left by the last wash still stands, and the call from
        // the dust layer only makes the handler look at both conditions again.
        gcm.FoamRemove(obj(s.w, "DustLayer"));
        EXPECT_EQ(gcm.select_Task, T::Hair_Cleaning);
        EXPECT_FALSE(gcm.showring[0]);
        EXPECT_FALSE(s.dustArea().enabled());
        EXPECT_EQ(gcm._shower.Index, 0);
        EXPECT_TRUE(drag(s.w, "Shower").offDraf);
        EXPECT_FALSE(polygonOn(s.w, "Shower"));
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(boxOn(s.w, "Foam" + std::to_string(i)));
        EXPECT_EQ(completions(s.w, "Showering"), 1);
        // The dust layer is not hidden; the foam layers are, a second after they were washed.
        s.wait(1.0 + kFrame);
        EXPECT_TRUE(obj(s.w, "DustLayer").activeSelf());
        EXPECT_FALSE(obj(s.w, "Foam19").activeSelf());
    }
}

TEST(GirlShower, TheTwentiethLayerFinishesTheSecondShowerAndOnlyAtExactlyTwenty) {
    ShowerWorld s(false);
    auto& gcm = *s.gcm;
    gcm.showring[0] = false;
    gcm.cleaning[0] = false;  // after dandruff removal: the second shower leads to drying
    s.wash(19);
    EXPECT_EQ(gcm.select_Task, T::Showering);
    s.wash(20);
    EXPECT_EQ(gcm.select_Task, T::Drying);
    EXPECT_EQ(gcm._shower.Index, 0);
    EXPECT_EQ(completions(s.w, "Showering"), 1);

    // A count that passes the scene's number without a call at it never finishes (35 is the
    // boy's count, not hers).
    ShowerWorld t(false);
    t.gcm->showring[0] = false;
    t.gcm->_shower.Index = 35;
    t.gcm->FoamRemove(obj(t.w, "Foam0"));
    EXPECT_EQ(t.gcm->select_Task, T::Showering);
}

TEST(GirlShower, FinishingTheShowerLeavesItsParticlesToTheDustLayer) {
    // Five layers instead of the default 20 show that the finishing count follows the scene and is
    // not a fixed number.
    ShowerWorld s(false, 5);
    s.gcm->shower_P->Play();
    s.gcm->showring[0] = false;
    s.wash(5);
    EXPECT_EQ(s.gcm->select_Task, T::Hair_Cleaning);
    EXPECT_TRUE(s.gcm->shower_P->isPlaying());
    // The towel's drops come in from 0.5 s on, 0.2 s apart.
    s.wait(0.5 + kFrame);
    EXPECT_TRUE(obj(s.w, "HairDrop0").activeSelf());
    EXPECT_FALSE(obj(s.w, "HairDrop1").activeSelf());
    // Drop n comes in at 0.5 + 0.2 * n seconds, so drop 9 is due at 2.3 s. The half second already
    // waited plus these 1.8 s reach that time, with the extra frame to spare.
    s.wait(0.2 * 9);
    EXPECT_TRUE(obj(s.w, "HairDrop9").activeSelf());
    EXPECT_TRUE(presetPlaying(s.w, "HairDrop9", "Move"));
}

// --- towel and dryer

TEST(GirlTowel, TheFifthFaceDropSendsTheTowelAwayAtOnceAndFinishesTheTaskASecondLater) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.select_Task = T::Face_Clean;
    gcm.cleaning[1] = false;  // the mask is off: face drops
    drag(g.w, "Towel").setEnabled(true);
    // An in-between value, neither empty nor full, so that a reset of the bar during the face pass
    // would show.
    gcm.fillbar->fillAmount = 0.4f;
    for (int i = 0; i < 5; ++i) obj(g.w, "FaceDrop" + std::to_string(i)).SetActive(true);

    // One short of the five face drops: the drop itself is hidden, but the towel has to stay.
    gcm._towel.Index = 4;
    gcm.WaterClean(obj(g.w, "FaceDrop3"));
    EXPECT_FALSE(obj(g.w, "FaceDrop3").activeSelf());
    EXPECT_FALSE(drag(g.w, "Towel").offDraf);

    gcm._towel.Index = 5;
    gcm.WaterClean(obj(g.w, "FaceDrop4"));
    EXPECT_TRUE(drag(g.w, "Towel").offDraf);
    EXPECT_EQ(gcm._towel.Index, 0);
    EXPECT_EQ(gcm.select_Task, T::Face_Clean);
    EXPECT_EQ(completions(g.w, "Face_Clean"), 0);
    // The face pass neither shows nor resets the bar.
    EXPECT_FALSE(obj(g.w, "EmptyBar").activeSelf());
    EXPECT_FLOAT_EQ(gcm.fillbar->fillAmount, 0.4f);

    // The two waits bracket the delay: one frame before the second is up nothing has completed,
    // one frame after it the completion is there.
    g.wait(1.0 - kFrame);
    EXPECT_EQ(completions(g.w, "Face_Clean"), 0);
    g.wait(2 * kFrame);
    EXPECT_EQ(completions(g.w, "Face_Clean"), 1);
    EXPECT_EQ(gcm.select_Task, T::Face_Clean);
    // Completion and the change of task are separate moments. At one second the completion is
    // counted while select_Task still reads Face_Clean, and styling follows within another second.
    g.wait(1.0);
    EXPECT_EQ(gcm.select_Task, T::Hair_Styling);
}

TEST(GirlTowel, TheTenthHairDropDuringDryingSendsTowelAndDryerAway) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.select_Task = T::Drying;
    drag(g.w, "Towel").setEnabled(true);
    drag(g.w, "Hair_Dryer").setEnabled(true);
    // The bar is shown and nearly filled beforehand, so that hiding and emptying it can be seen as
    // effects of the tenth drop.
    obj(g.w, "EmptyBar").SetActive(true);
    gcm.fillbar->fillAmount = 0.9f;
    // Nine of the ten hair drops must change nothing; the call at exactly ten ends the drying.
    gcm._towel.Index = 9;
    gcm.WaterClean(obj(g.w, "HairDrop8"));
    EXPECT_EQ(gcm.select_Task, T::Drying);
    gcm._towel.Index = 10;
    gcm.WaterClean(obj(g.w, "HairDrop9"));
    EXPECT_EQ(gcm.select_Task, T::Comb);
    EXPECT_TRUE(drag(g.w, "Towel").offDraf);
    EXPECT_TRUE(drag(g.w, "Hair_Dryer").offDraf);
    EXPECT_FALSE(obj(g.w, "EmptyBar").activeSelf());
    EXPECT_EQ(gcm.fillbar->fillAmount, 0);
    EXPECT_EQ(gcm._towel.Index, 0);
}

// --- the face mask

TEST(GirlMask, FaceMaskCompleteFinishesOnceASecondLater) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.select_Task = T::Face_Masking;
    gcm.FaceMaskComplete();
    // The flag drops at once while the task changes only a second later, so a repeated call in
    // between already finds it false.
    EXPECT_FALSE(gcm.mask_bool);
    gcm.FaceMaskComplete();  // does nothing
    g.wait(1.0 - kFrame);
    EXPECT_EQ(gcm.select_Task, T::Face_Masking);
    g.wait(2 * kFrame);
    EXPECT_EQ(gcm.select_Task, T::Face_Wash);
    // This call comes after the task has moved on to Face_Wash. If it were accepted it would
    // finish the wrong task, so the 2 s wait leaves time for a late completion before both counts
    // are read.
    gcm.FaceMaskComplete();
    g.wait(2.0);
    EXPECT_EQ(completions(g.w, "Face_Masking"), 1);
    EXPECT_EQ(completions(g.w, "Face_Wash"), 0);
    // A repeated call is an ordinary case, not a missing reference, so it must leave no line in
    // the log.
    EXPECT_FALSE(g.w.log().contains("FaceMaskComplete"));
}

// --- tweezers

eng::Vec3 pos(eng::World& w, const char* name) {
    return obj(w, name).transform().position();
}

TEST(GirlTweezers, ThePickShowsTheLoadedTweezersAndTheToolGlidesBackInAFifthOfASecond) {
    // One row per task that uses tweezers. wait is the time in seconds from the pick to the loaded
    // picture, and degrees is the rotation about z that the tool must have once it is back at its
    // rest place.
    struct Case {
        T task;
        const char* tool;
        const char* rest;
        const char* loaded;
        const char* bin;
        double wait;
        float degrees;
    };
    for (const Case& c :
         {Case{T::Twing_Leaf_Clean, "Twizzer", "Twizzer_Pos", "TwizzerLoaded0", "DustBin", 2.5, 30},
          Case{T::Dandruff_Removing, "Dandruff_Twizzer", "Dandruff_Twizzer_Pos", "DandruffLoaded0",
               "DustBin2", 3.0, -20}}) {
        SCOPED_TRACE(c.tool);
        GirlWorld g;
        g.gcm->select_Task = c.task;
        auto& tweezers = obj(g.w, c.tool);
        // The start must differ from the rest place in x, because the halfway check below measures
        // the progress along that axis.
        tweezers.transform().setPosition({1.0f, -2.0f, 0});  // where the player dropped it
        const eng::Vec3 from = tweezers.transform().position();
        const eng::Vec3 rest = pos(g.w, c.rest);
        g.run(g.gcm->Twing_Leaf_Active(&tweezers));
        // For the leaf row this stops one frame before 2.5 s and the next wait ends one frame
        // after it, so the picture is caught appearing at its due time and not merely by then.
        g.wait(c.wait - kFrame);
        EXPECT_FALSE(obj(g.w, c.loaded).activeSelf());
        g.wait(2 * kFrame);
        EXPECT_TRUE(obj(g.w, c.loaded).activeSelf());
        EXPECT_TRUE(presetPlaying(g.w, c.bin, "In"));
        EXPECT_TRUE(obj(g.w, c.bin).child(0)->get<eng::BoxArea>()->enabled());
        // Each task counts its picks in its own record, so the one to check depends on the row.
        const auto& rec = c.task == T::Dandruff_Removing ? g.gcm->dandruff_Remove : g.gcm->_twizzer;
        EXPECT_EQ(rec.Index, 1);

        // Half of the 0.2 s glide has passed, give or take a frame. Accepting 20 to 80 percent of
        // the way tells a glide from a jump without depending on the exact frame.
        g.wait(0.1);
        const eng::Vec3 mid = tweezers.transform().position();
        EXPECT_GT(std::abs(mid.x - from.x), 0.2f * std::abs(rest.x - from.x));
        EXPECT_LT(std::abs(mid.x - from.x), 0.8f * std::abs(rest.x - from.x));
        g.wait(0.1 + kFrame);
        EXPECT_NEAR(tweezers.transform().position().x, rest.x, 1e-4);
        EXPECT_NEAR(tweezers.transform().position().y, rest.y, 1e-4);
        EXPECT_NEAR(tweezers.transform().rotationZ(), c.degrees, 1e-3);
    }
}

TEST(GirlTweezers, PicksPastTheLastPictureAndAMissingRestPlaceAreLoggedAndSkipped) {
    GirlWorld g;
    // Valid indexes are 0 to 2, so 3 is the first one past the end. The count still has to reach 4
    // afterwards, because a skipped picture does not stop the pick from being counted.
    g.gcm->_twizzer.Index = 3;  // three pictures in the scene
    g.gcm->_twizzer.tool_Pos = nullptr;
    g.run(g.gcm->Twing_Leaf_Active(&obj(g.w, "Twizzer")));
    g.wait(2.6);
    EXPECT_TRUE(
        g.w.log().contains("Girl_Customer_Manager: twizzer_For_Bustbin[3] is missing, skipped"));
    EXPECT_TRUE(g.w.log().contains("Girl_Customer_Manager: _twizzer.tool_Pos is missing, skipped"));
    EXPECT_EQ(g.gcm->_twizzer.Index, 4);
}

// --- handed routines and a manager that is gone

TEST(GirlHandedRoutines, EndQuietlyWhenTheManagerIsGone) {
    GirlWorld g;
    g.gcm->select_Task = T::Pimple_Exit;
    g.run(g.gcm->Twing_Leaf_Active(&obj(g.w, "Twizzer")));
    g.run(g.gcm->Pimple_Exit());
    // With seven cleanings counted, the next one is the eighth, whose finish is still pending when
    // the manager is destroyed below.
    g.gcm->_pimple_Remover.Index = 7;
    g.run(g.gcm->Clean_Pimple());
    g.w.destroy(g.gcm->gameObject());
    // Four seconds outlast the longest delay of the three routines, the 2.5 s of the tweezers, so
    // each of them has had to resume without its manager.
    g.wait(4.0);
    EXPECT_FALSE(obj(g.w, "TwizzerLoaded0").activeSelf());
}

// --- pimples (the boy's steps)

TEST(GirlPimples, SqueezesThenCottonThenEightCleaningsFinishTheTask) {
    GirlWorld g({.marker = true});
    auto& gcm = *g.gcm;
    auto& rec = gcm._pimple_Remover;
    for (int squeeze = 0; squeeze < 7; ++squeeze) {
        SCOPED_TRACE(squeeze);
        // Switched off before each squeeze, so that finding it on again half a second later is the
        // routine's doing and not left over from the previous pass.
        drag(g.w, "PimpleRemover").setEnabled(false);
        g.run(gcm.Pimple_Exit());
        // The skip button stays hidden for squeezes 0 and 1 and is shown from the third squeeze
        // on.
        EXPECT_EQ(obj(g.w, "SkipBtn").activeSelf(), squeeze >= 2);
        EXPECT_TRUE(obj(g.w, "SqueezerPart1").activeSelf());
        g.wait(0.5 + kFrame);
        const std::string next = std::to_string(squeeze + 1);
        EXPECT_TRUE(boxOn(g.w, "Pimple" + next));
        EXPECT_TRUE(obj(g.w, "PimpleHint" + next).activeSelf());
        EXPECT_TRUE(drag(g.w, "PimpleRemover").enabled());
        EXPECT_TRUE(boxOn(g.w, "PimpleRemover"));
    }
    g.run(gcm.Pimple_Exit());  // the eighth squeeze
    // The same counter serves squeezing and cleaning, so it must be back at zero before the cotton
    // is used; here that happens at once, ahead of the timed steps.
    EXPECT_EQ(rec.Index, 0);
    g.wait(0.1 + kFrame);
    EXPECT_FALSE(obj(g.w, "SkipBtn").activeSelf());
    EXPECT_FALSE(obj(g.w, "Cotton").activeSelf());
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(boxOn(g.w, "Pimple" + std::to_string(i)));
        EXPECT_FALSE(
            rec.removeable_Items[static_cast<std::size_t>(i)]->get<eng::Animator>()->enabled());
    }
    g.wait(0.5);
    EXPECT_NEAR(obj(g.w, "PimpleRemover").transform().localPosition().x, -1500, 1e-3);
    EXPECT_TRUE(obj(g.w, "EmptyBar").activeSelf());
    EXPECT_TRUE(obj(g.w, "Cotton").activeSelf());
    EXPECT_TRUE(obj(g.w, "CottonInd").activeSelf());
    EXPECT_TRUE(presetPlaying(g.w, "Cotton", "In"));
    EXPECT_EQ(gcm.select_Task, T::Pimple_Exit);

    drag(g.w, "Cotton").setEnabled(true);
    for (int i = 0; i < 7; ++i) {
        g.run(gcm.Clean_Pimple());
        g.wait(0.1 + kFrame);
    }
    // Each cleaning adds an eighth to the bar: 7 * 0.125 = 0.875.
    EXPECT_NEAR(gcm.fillbar->fillAmount, 0.875f, 1e-5);
    g.run(gcm.Clean_Pimple());  // the eighth
    // The cotton leaves and the bar is hidden before the task changes, which happens 1.2 s after
    // the last cleaning. The two waits place that change within one frame either side.
    g.wait(1.2 - kFrame);
    EXPECT_EQ(gcm.select_Task, T::Pimple_Exit);
    EXPECT_TRUE(drag(g.w, "Cotton").offDraf);
    EXPECT_FALSE(obj(g.w, "EmptyBar").activeSelf());
    g.wait(2 * kFrame);
    EXPECT_EQ(gcm.select_Task, T::Pimple_Removing);
    EXPECT_EQ(rec.Index, 0);
    EXPECT_EQ(gcm.fillbar->fillAmount, 0);
}

}  // namespace

// Pimples under the squeezer, the cotton and the laser; the razor cut and its cream.
#include "support/game/pimple_scene.h"

namespace {

using namespace tooltest;
using game::CleaningTask;

// Gives the object a 0.2 s scale tween up to 1.2 and returns it. The id is what findPreset uses to
// pick one preset on an object that may hold several.
eng::TweenPreset& preset(eng::GameObject& o, const char* id) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = id;
    p.property = eng::TweenProperty::Scale;
    p.end = {1.2f, 1.2f, 1};
    p.duration = 0.2f;
    return p;
}

TEST(Pimples, TheSqueezerLocksOnAndTheSqueezesEndReachesPimpleExit) {
    Pimples f(CleaningTask::Pimple_Exit);
    auto& s = f.s;
    auto& squeezer = s.tool("Squeezer", "PimpleRemover");
    // The squeezer needs two children because both are hidden while it works on a pimple.
    s.object("Handle", &squeezer);
    s.object("Jaws", &squeezer);
    f.cm._pimple_Remover.tool = &squeezer;
    s.put(squeezer, *f.pimples[0]);
    // The contact closes the pimple and takes the squeezer out of play, both its drag and its
    // area, so that nothing can interrupt or repeat the squeeze.
    EXPECT_FALSE(f.pimples[0]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(s.drag(squeezer).enabled());
    EXPECT_FALSE(squeezer.get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(f.cm._pimple_Remover.indicator[0]->activeSelf());
    s.wait(0.4 + 2 * kFrame);
    // Once in place, the squeezer's own parts disappear and the pimple's tool_pos takes over, with
    // the pimple's animator running the squeeze.
    EXPECT_FALSE(squeezer.child(0)->activeSelf());
    EXPECT_FALSE(squeezer.child(1)->activeSelf());
    EXPECT_TRUE(f.pimples[0]->get<game::PimpleRemove>()->tool_pos->activeSelf());
    EXPECT_TRUE(f.pimples[0]->get<eng::Animator>()->enabled());
    s.wait(1 + 2 * kFrame);  // the squeeze's end event
    EXPECT_EQ(f.cm._pimple_Remover.Index, 1);
    // Index rises first; the next pimple and the squeezer's drag are checked half a second later,
    // when both must be available again.
    s.wait(0.5);
    EXPECT_TRUE(f.pimples[1]->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(s.drag(squeezer).enabled());
}

TEST(Pimples, TheCottonWipesAPimpleInOnePointFiveSecondsAcrossLifts) {
    Pimples f(CleaningTask::Pimple_Exit);
    auto& s = f.s;
    auto& bar = s.picture(s.object("Fill"), 1);
    bar.fillAmount = 0;
    f.cm.fillbar = &bar;
    f.cm.cotton_Ind = &s.object("CottonHint");
    auto& cotton = s.tool("Cotton", "Cotton");
    s.put(cotton, *f.pimples[0]);
    EXPECT_FALSE(f.cm.cotton_Ind->activeSelf());
    s.wait(1);
    s.away(cotton);
    const float lifted = f.part(0, 1);
    // The wipe takes 1.5 s, so after 1 s a third of part 1 is left.
    EXPECT_NEAR(lifted, 1.0f / 3.0f, 0.02f);
    s.wait(1);
    EXPECT_FLOAT_EQ(f.part(0, 1), lifted);  // paused while the cotton is lifted
    s.put(cotton, *f.pimples[0]);
    // Three frames short of the full 1.5 s the pimple is still open; one frame past it, after the
    // next wait, the wipe must be over.
    s.wait(0.5 - 3 * kFrame);
    EXPECT_TRUE(f.pimples[0]->get<eng::BoxArea>()->enabled());
    s.wait(4 * kFrame);
    // The wipe fades parts 1 and 4 out and part 2 in, and only then closes the pimple's area.
    EXPECT_FLOAT_EQ(f.part(0, 1), 0);
    EXPECT_FLOAT_EQ(f.part(0, 2), 1);
    EXPECT_FLOAT_EQ(f.part(0, 4), 0);
    EXPECT_FALSE(f.pimples[0]->get<eng::BoxArea>()->enabled());
    s.wait(0.1 + kFrame);  // Clean_Pimple counts it
    EXPECT_EQ(f.cm._pimple_Remover.Index, 1);
    // One pimple adds 0.125, an eighth of the bar, which started empty.
    EXPECT_NEAR(bar.fillAmount, 0.125f, 1e-6f);
}

TEST(Pimples, TheLaserTreatsEachPimpleShowsTheSkipButtonAfterTheThirdAndEndsTheTaskItself) {
    Pimples f(CleaningTask::Pimple_Removing, 5);
    auto& s = f.s;
    // Part 2 is what the laser burns away, so it has to be visible beforehand.
    for (auto* p : f.pimples) p->child(2)->get<eng::Picture>()->color.a = 1;
    auto& laser = s.tool("Laser", "Laser");
    s.object("Body", &laser);
    s.object("Lens", &laser);
    // Has to be created third: the laser script takes child 2 as its beam. It starts at zero scale
    // so that its growth can be seen.
    auto& beam = s.object("Beam", &laser);
    beam.transform().setLocalScale({0, 0, 0});
    f.cm.laser_Tool = &laser;
    for (int i = 0; i < 5; ++i) {
        s.put(laser, *f.pimples[i]);
        EXPECT_FALSE(s.drag(laser).enabled());
        EXPECT_FALSE(laser.get<eng::BoxArea>()->enabled());
        // By 0.7 s the laser must have moved to its place above the pimple, at y = 2, and the beam
        // must have grown to full size. The burn gets the second that follows.
        s.wait(0.2 + 0.5 + 2 * kFrame);
        EXPECT_NEAR(beam.transform().localScale().x, 1, 1e-4f);
        EXPECT_NEAR(laser.transform().position().y, 2, 1e-4f);
        s.wait(1 + 2 * kFrame);
        EXPECT_FLOAT_EQ(f.part(i, 2), 0);
        // Shown after the third and fourth pimples (i = 2 and 3) and hidden again after the fifth,
        // when there is nothing left to skip.
        EXPECT_EQ(f.skip.activeSelf(), i >= 2 && i < 4) << "after pimple " << i + 1;
        if (i < 4) {
            EXPECT_EQ(f.cm._pimple_Remover.Index, i + 1);
            EXPECT_TRUE(s.drag(laser).enabled());
            EXPECT_TRUE(f.pimples[i + 1]->get<eng::BoxArea>()->enabled());
            EXPECT_TRUE(f.cm._pimple_Remover.indicator[i + 1]->activeSelf());
            s.wait(0.5);
            // The beam has to shrink back before the next round, which checks its growth again.
            EXPECT_NEAR(beam.transform().localScale().x, 0, 1e-4f);
        }
    }
    // The last pimple: the laser goes and the task ends, without Pimple_Exit or Clean_Pimple.
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Trimming);
    EXPECT_FALSE(s.drag(laser).enabled());
    // Four, not five: the last burn ends the task without raising Index.
    EXPECT_EQ(f.cm._pimple_Remover.Index, 4);
    EXPECT_EQ(s.loggedCount("Pimple_Removing is Complete!"), 1);
}

TEST(Pimples, ALaserWithoutItsBeamStillBurnsThePimpleAndOffersTheNext) {
    Pimples f(CleaningTask::Pimple_Removing, 2);
    auto& s = f.s;
    auto& laser = s.tool("Laser", "Laser");
    f.cm.laser_Tool = &laser;
    s.put(laser, *f.pimples[0]);
    // Half a second is enough here, where the test above allows 1.7 s for each pimple: without a
    // beam the script goes on to the next pimple early.
    s.wait(0.5);
    EXPECT_TRUE(s.logged("child 2 of 'Laser' does not exist"));
    EXPECT_EQ(f.cm._pimple_Remover.Index, 1);
    EXPECT_TRUE(f.pimples[1]->get<eng::BoxArea>()->enabled());
}

TEST(Pimples, AMissingChildIsLoggedAndTheContactSkipped) {
    Pimples f(CleaningTask::Pimple_Exit, 1);
    auto& s = f.s;
    s.w.destroy(*f.pimples[0]->child(4));
    s.w.step();
    auto& cotton = s.tool("Cotton", "Cotton");
    s.put(cotton, *f.pimples[0]);
    // Longer than the 1.5 s a complete wipe takes, so an Index of 0 means the contact did nothing
    // at all rather than being slow.
    s.wait(2);
    EXPECT_TRUE(s.logged("child 4 of 'Pimple0' does not exist"));
    EXPECT_EQ(f.cm._pimple_Remover.Index, 0);
}

// The razor cut, the rash cream tube and the cotton.
struct Cut {
    Scene s;
    game::Customer_Manager& cm = s.boy();
    // Starts clear: the cut becomes visible only through the razor.
    eng::GameObject& injury = s.layer("Injury", "Untagged", {0, 0}, 0);
    eng::GameObject& hint = s.object("Hint1");
    eng::GameObject& creamPos = s.object("RashCreamPos", nullptr, {0, 2});
    // The order of creation matters, as the script finds these by child number: 0 is the cream on
    // the nozzle, 1 the blob and 2 the spread cream.
    eng::GameObject& onNozzle = s.object("Nozzle", &creamPos);
    eng::GameObject& blob = s.object("Blob", &creamPos);
    eng::GameObject& spread = s.object("Spread", &creamPos);
    eng::GameObject& pad = s.tool("Cotton", "Cotton");
    eng::Picture& lips = s.picture(s.object("Lips"));

    Cut() {
        cm.select_Task = CleaningTask::Injury;
        // Created before Hint1 is attached, so that Hint1 becomes child 1 of the injury.
        s.object("Hint0", &injury);
        hint.setParent(&injury);
        s.picture(onNozzle, 1);
        s.picture(blob, 1);
        blob.SetActive(false);
        preset(blob, "Scale");
        s.picture(spread, 0);
        auto& script = injury.add<game::InjuryRemove>();
        script.cm = &cm;
        script.rash_Cream_Pos = &creamPos;
        preset(pad, "In");
        // Hidden and not draggable until the cream has spread; the tube's sequence has to bring it
        // into play.
        pad.SetActive(false);
        s.drag(pad).setEnabled(false);
        cm.cotton = &pad;
        cm.lips = &lips;
        cm.lips_SP = {"lips/0", "lips/cut", "lips/healed"};
        s.w.step();
    }
};

TEST(Injury, TheRazorOpensTheCutAndItsSoundIsNotStoppedHere) {
    Cut f;
    auto& s = f.s;
    auto& razor = s.tool("Razor");
    s.put(razor, f.injury);
    EXPECT_TRUE(s.toolSoundIs(8));
    EXPECT_EQ(f.lips.sprite, "lips/cut");
    s.away(razor);
    EXPECT_TRUE(s.toolSoundIs(8));
    s.wait(1 + kFrame);
    // The cut fades in from 0 and goes on to full opacity even though the razor has already left.
    EXPECT_FLOAT_EQ(alphaOf(f.injury), 1);  // the cut stays visible
}

TEST(Injury, TheTubeIsAppliedByItselfAndOffersTheCottonAfterTheCreamSpreads) {
    Cut f;
    auto& s = f.s;
    auto& tube = s.tool("RashCream", "Injury");
    // The cap must be the tube's child 0, because its picture is switched off once the tube is in
    // position.
    s.picture(s.object("Cap", &tube), 1);
    s.put(tube, f.injury);
    EXPECT_FALSE(f.hint.activeSelf());
    EXPECT_FALSE(s.drag(tube).enabled());
    EXPECT_FALSE(tube.get<eng::BoxArea>()->enabled());
    // Allows the tube 0.6 s to move into place and tilt; the cream sound and the blob must have
    // started by then.
    s.wait(0.6 + 2 * kFrame);
    EXPECT_NEAR(tube.transform().rotationZ(), 65.5f, 1e-3f);
    EXPECT_EQ(s.oneShots(9), 1);
    EXPECT_FALSE(tube.child(0)->get<eng::Picture>()->enabled());
    EXPECT_TRUE(f.blob.activeSelf());
    s.wait(4 + 0.5 + 2 * kFrame);
    // The cream on the nozzle fades out and the spread cream fades in, and only after that is the
    // cotton offered.
    EXPECT_FLOAT_EQ(alphaOf(f.onNozzle), 0);
    EXPECT_FLOAT_EQ(alphaOf(f.spread), 1);
    EXPECT_TRUE(f.pad.activeSelf());
    EXPECT_TRUE(s.drag(f.pad).enabled());
    EXPECT_TRUE(eng::findPreset(f.pad, "In")->isPlaying());
}

TEST(Injury, ThreeSecondsOfCottonWipeCutAndCreamTogetherAndRashRemoveRunsTwice) {
    Cut f;
    auto& s = f.s;
    // Sets up by hand what the razor and the tube would have left behind, a visible cut under
    // spread cream, so that the wipe can be tested alone.
    f.injury.get<eng::Picture>()->color.a = 1;
    f.spread.get<eng::Picture>()->color.a = 1;
    f.pad.SetActive(true);
    s.w.step();
    s.put(f.pad, f.injury);
    EXPECT_TRUE(s.toolSoundIs(2));
    s.wait(2);
    s.away(f.pad);
    EXPECT_FALSE(s.toolSoundOn());
    const float cut = alphaOf(f.injury), cream = alphaOf(f.spread);
    s.wait(1);
    EXPECT_FLOAT_EQ(alphaOf(f.injury), cut);
    EXPECT_FLOAT_EQ(alphaOf(f.spread), cream);
    s.put(f.pad, f.injury);
    // With the 2 s before the lift this stops three frames short of 3 s; the following four frames
    // carry both wipes past their end.
    s.wait(1 - 3 * kFrame);
    EXPECT_FALSE(f.cm.rashRemove[1]);
    s.wait(4 * kFrame);
    EXPECT_TRUE(f.cm.rashRemove[1]);
    EXPECT_TRUE(f.cm.rashRemove[0]);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_EQ(f.lips.sprite, "lips/healed");
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Face_Cream);
    // Each of the two wipes calls RashRemove as it ends and sets its own flag, but the task
    // finishes only when both flags are set, so the completion is logged once.
    EXPECT_EQ(s.loggedCount("Injury is Complete!"), 1);
}

TEST(Injury, TheCutsWipeAloneSetsItsFlagAndFinishesNothing) {
    Cut f;
    auto& s = f.s;
    f.injury.get<eng::Picture>()->color.a = 1;
    s.w.destroy(f.spread);  // no spread cream: only the cut's own wipe runs
    f.pad.SetActive(true);
    s.w.step();
    s.put(f.pad, f.injury);
    s.wait(3 + 2 * kFrame);
    EXPECT_TRUE(f.cm.rashRemove[1]);
    // Entry 0 belongs to the cream's wipe, which cannot run without the spread cream. Entry 1
    // belongs to the cut's wipe and is not enough by itself to end the task.
    EXPECT_FALSE(f.cm.rashRemove[0]);
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Injury);  // RashRemove waited for both
    EXPECT_TRUE(s.logged("child 2 of 'RashCreamPos' does not exist"));
}

}  // namespace

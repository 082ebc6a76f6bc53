/*
 * Runs animators in small worlds, frame by frame, and checks the state they are in, the time spent
 * there, the pose they write and the events they send. A test builds a controller from clips and
 * transitions, adds an Animator holding it to an object, then sets triggers or calls Play and
 * steps the world. Most expected values follow from counting frames of a sixtieth of a second.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

// Length of one world step in seconds; thirty steps make the 0.5 s that the zoom clips last.
constexpr double kStep = 1.0 / 60.0;

// A camera rig that zooms in and out on triggers, like the customer scenes' zoom.
AnimatorController zoomController() {
    AnimatorController c;
    // Has no length and no tracks; the animators given this controller begin here and return here
    // when enabled again.
    c.state("Idle", ClipBuilder("Idle", 0));
    c.state("ZoomIn", ClipBuilder("ZoomIn", 0.5f).scale("", {{0, {1, 1, 1}}, {0.5f, {2, 2, 1}}}));
    c.state("ZoomOut", ClipBuilder("ZoomOut", 0.5f).scale("", {{0, {2, 2, 1}}, {0.5f, {1, 1, 1}}}));
    c.transitionFromAny("ZoomIn").onTrigger("ZoomIn");
    c.transitionFromAny("ZoomOut").onTrigger("ZoomOut");
    return c;
}

// Counts the operations animation events call on it.
struct Listener : Component {
    ENG_COMPONENT(Listener)
    int completes = 0;
    int sounds = 0;
    std::function<void()> onComplete;
    Listener() {
        // The name given here is what a clip's event is matched against, so it must be spelt
        // exactly as in the clip.
        expose("OnAnimComplete", [this] {
            ++completes;
            if (onComplete) onComplete();
        });
        expose("Pimple_Insect_Sound", [this] { ++sounds; });
    }
};

TEST(Animator, TriggerFiresItsTransitionOnceAndIsUsedUp) {
    World w;
    auto& cam = w.createObject("Zoom");
    auto& a = cam.add<Animator>(zoomController());
    EXPECT_TRUE(a.isInState("Idle"));

    a.SetTrigger("ZoomIn");
    w.step();
    EXPECT_TRUE(a.isInState("ZoomIn"));
    EXPECT_FALSE(a.isTriggerSet("ZoomIn"));
    // The step that takes the transition also advances the new state, so its time is already one
    // frame and not zero.
    EXPECT_NEAR(a.stateTime(), kStep, 1e-9);

    // No re-entry on later frames: the state runs to its end and holds the last pose.
    w.runSeconds(1.0);
    EXPECT_TRUE(a.isInState("ZoomIn"));
    // One step above and sixty in the second that followed make 61: the state's time runs on past
    // the clip's 0.5 s although the pose stands still.
    EXPECT_NEAR(a.stateTime(), kStep * 61, 1e-9);
    EXPECT_FLOAT_EQ(cam.transform().localScale().x, 2.0f);

    // The same trigger again re-enters from the start (any-state transitions may).
    a.SetTrigger("ZoomIn");
    w.step();
    EXPECT_NEAR(a.stateTime(), kStep, 1e-9);
    // The scale grows by 1 in 0.5 s, which is 2 a second, so one frame after the restart it is 1 +
    // 2/60, about 1.033, and no longer the held 2.
    EXPECT_NEAR(cam.transform().localScale().x, 1.0f + kStep * 2, 1e-5);

    a.SetTrigger("ZoomOut");
    w.runSeconds(0.5);
    EXPECT_TRUE(a.isInState("ZoomOut"));
    EXPECT_FLOAT_EQ(cam.transform().localScale().x, 1.0f);
}

TEST(Animator, TriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    World w;
    AnimatorController c;
    c.state("Idle", ClipBuilder("Idle", 1));
    c.state("Squeeze", ClipBuilder("Squeeze", 1));
    c.state("Done", ClipBuilder("Done", 1));
    c.transition("Squeeze", "Done").onTrigger("Finish");
    auto& obj = w.createObject("Pimple");
    auto& a = obj.add<Animator>(c);

    a.SetTrigger("Finish");  // no transition from Idle uses it
    w.steps(30);
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_TRUE(a.isTriggerSet("Finish"));

    // Kept while disabled, too.
    a.setEnabled(false);
    w.steps(3);
    a.setEnabled(true);
    EXPECT_TRUE(a.isTriggerSet("Finish"));

    // Finish is still set from before, so the first step in Squeeze takes the transition at once
    // and uses the trigger up.
    a.Play("Squeeze");
    w.step();
    EXPECT_TRUE(a.isInState("Done"));
    EXPECT_FALSE(a.isTriggerSet("Finish"));

    a.Play("Squeeze");
    a.SetTrigger("Finish");
    // Reset before any step, the trigger is never seen by the transition and Squeeze goes on.
    a.ResetTrigger("Finish");
    w.step();
    EXPECT_TRUE(a.isInState("Squeeze"));

    a.SetTrigger("NoSuchTrigger");
    EXPECT_TRUE(w.log().contains("Animator on \"Pimple\": no trigger named \"NoSuchTrigger\""));
}

TEST(Animator, EventsCallNamedOperationsOnceAtTheirTime) {
    World w;
    AnimatorController c;
    // The events are deliberately out of time order, 0.5 before 0.25, and one names an operation
    // that the listener does not expose.
    c.state("Squeeze", ClipBuilder("Squeeze", 0.5f)
                           .event(0, "Pimple_Insect_Sound")
                           .event(0.5f, "OnAnimComplete")
                           .event(0.25f, "NoSuchOperation"));
    auto& obj = w.createObject("Pimple");
    auto& l = obj.add<Listener>();
    auto& a = obj.add<Animator>(c);

    w.step();
    EXPECT_EQ(l.sounds, 1);  // an event at the start fires on the first frame
    // 29 frames in all, about 0.483 s, which is just short of the event at 0.5.
    w.steps(28);
    EXPECT_EQ(l.completes, 0);
    w.step();  // 30 frames = 0.5 s
    EXPECT_EQ(l.completes, 1);
    w.runSeconds(2);
    // Holding the last pose does not repeat the events, even the one that sits exactly at the
    // clip's end.
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.sounds, 1);
    EXPECT_TRUE(
        w.log().contains("Animator on \"Pimple\": event \"NoSuchOperation\" reaches no component "
                         "with that operation"));

    // Played again from the start: the events come again.
    a.Play("Squeeze", 0);
    w.runSeconds(0.5);
    EXPECT_EQ(l.sounds, 2);
    EXPECT_EQ(l.completes, 2);
}

TEST(Animator, LoopingClipFiresItsEventsEveryLoop) {
    World w;
    AnimatorController c;
    c.state("Rub", ClipBuilder("Rub", 0.5f).loop().event(0.25f, "OnAnimComplete"));
    auto& obj = w.createObject("Hand");
    auto& l = obj.add<Listener>();
    obj.add<Animator>(c);
    // Three rounds of 0.5 s, with the event falling at 0.25, 0.75 and 1.25 s.
    w.runSeconds(1.5);
    EXPECT_EQ(l.completes, 3);
}

TEST(Animator, EventThatDisablesTheAnimatorStopsIt) {
    World w;
    AnimatorController c;
    // Both events share the time 0.2, so they fall due in the same frame and run in the order
    // given.
    c.state(
        "Rub",
        ClipBuilder("Rub", 0.2f).event(0.2f, "OnAnimComplete").event(0.2f, "Pimple_Insect_Sound"));
    auto& obj = w.createObject("Hand");
    auto& l = obj.add<Listener>();
    auto& a = obj.add<Animator>(c);
    l.onComplete = [&] {
        // The animator is changed from inside its own event call, so it has to check again before
        // sending the next event or going on with the clip.
        a.setEnabled(false);
        a.Play("Rub", 0);  // rewound while disabled, as the rubbing hand's end does
    };
    w.runSeconds(1);
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.sounds, 0);  // the later event of the same frame did not run
    EXPECT_FALSE(a.enabled());
}

TEST(Animator, EnabledAgainStartsFromTheDefaultState) {
    World w;
    auto& cam = w.createObject("Zoom");
    auto& a = cam.add<Animator>(zoomController());
    a.SetTrigger("ZoomIn");
    w.steps(10);
    ASSERT_TRUE(a.isInState("ZoomIn"));

    a.setEnabled(false);
    // Taken after disabling, part of the way through the zoom, to show that the pose is neither
    // reset nor moved on.
    const Vec3 held = cam.transform().localScale();
    w.steps(10);
    EXPECT_EQ(cam.transform().localScale(), held);  // a disabled animator writes nothing
    a.setEnabled(true);
    // Checked without a step in between: enabling itself goes back to the default state and clears
    // the time.
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_EQ(a.stateTime(), 0);

    // Deactivating the object counts as disabling.
    a.SetTrigger("ZoomOut");
    w.steps(5);
    ASSERT_TRUE(a.isInState("ZoomOut"));
    cam.SetActive(false);
    cam.SetActive(true);
    EXPECT_TRUE(a.isInState("Idle"));
}

// The snipping scissors: enabled with speed 1 on each touch, speed 0 when they leave.
TEST(Animator, EnablingAnEnabledAnimatorKeepsItsPlace) {
    World w;
    AnimatorController c;
    c.state("Snip", ClipBuilder("Snip", 1).loop().rotation("", {{0, 0}, {1, 60}}));
    auto& obj = w.createObject("Scissor");
    auto& a = obj.add<Animator>(c);
    w.steps(15);
    a.speed = 0;
    w.steps(30);
    // The clip turns 60 degrees a second, so 15 frames give 15 degrees, and the 30 frames at speed
    // 0 add nothing.
    EXPECT_NEAR(obj.transform().localRotationZ(), 15.0f, 1e-3);
    a.setEnabled(true);
    a.speed = 1;
    w.steps(15);
    // Another 15 frames carry on from 15 to 30 degrees; had the second setEnabled(true) restarted
    // the clip, this would read 15 again.
    EXPECT_NEAR(obj.transform().localRotationZ(), 30.0f, 1e-3);
}

TEST(Animator, SpeedAndNormalisedTime) {
    World w;
    AnimatorController c;
    c.state("Idle", ClipBuilder("Idle", 1));
    c.state("Move", ClipBuilder("Move", 1).position("", {{0, {0, 0, 0}}, {1, {600, 0, 0}}}));
    auto& obj = w.createObject("Hand");
    auto& a = obj.add<Animator>(c);

    // The start is given as a fraction of the clip: half of 600 is x = 300, and the one step below
    // adds 10.
    a.Play("Move", 0.5f);
    EXPECT_DOUBLE_EQ(a.normalizedTime(), 0.5);
    w.step();
    EXPECT_NEAR(obj.transform().localPosition().x, 310.0f, 1e-3);

    struct Case {
        float speed;
        int frames;
        float expectedX;
    };
    // The cases build on one another, so their order matters: from 310, speed 0 adds nothing, 6
    // frames at 20 give 430, and 12 frames at 5 give 490.
    for (const Case& k : {Case{0, 30, 310}, Case{2, 6, 430}, Case{0.5f, 12, 490}}) {
        a.speed = k.speed;
        w.steps(k.frames);
        EXPECT_NEAR(obj.transform().localPosition().x, k.expectedX, 1e-2) << "speed " << k.speed;
    }
    a.speed = 1;
    w.runSeconds(2);
    EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 600.0f);  // holds its last pose
    // Normalised time is not capped at 1 for a clip that does not loop, even though the position
    // is held at its last key.
    EXPECT_GT(a.normalizedTime(), 1.0);

    a.Play("NoSuchState");
    EXPECT_TRUE(w.log().contains("Animator on \"Hand\": no state named \"NoSuchState\""));
    // An unknown name is only logged; the current state is left as it was.
    EXPECT_TRUE(a.isInState("Move"));
}

TEST(Animator, TimeScaleZeroFreezesEverythingButUnscaledAnimators) {
    World w;
    auto& cam = w.createObject("Zoom");
    auto& a = cam.add<Animator>(zoomController());
    auto& other = w.createObject("PauseBadge");
    auto& b = other.add<Animator>(zoomController());
    b.unscaledTime = true;

    w.time().setTimeScale(0);
    a.SetTrigger("ZoomIn");
    b.SetTrigger("ZoomIn");
    w.steps(20);
    EXPECT_TRUE(a.isInState("Idle"));
    // A frozen animator does not use up its trigger, so the first step after time runs again takes
    // the transition.
    EXPECT_TRUE(a.isTriggerSet("ZoomIn"));
    EXPECT_TRUE(b.isInState("ZoomIn"));
    EXPECT_NEAR(b.stateTime(), 20 * kStep, 1e-9);

    w.time().setTimeScale(1);
    w.step();
    EXPECT_TRUE(a.isInState("ZoomIn"));
}

TEST(Animator, ExitTimeTransitionAndDiscreteTracks) {
    World w;
    auto& root = w.createObject("Pimple");
    auto& pic = root.add<Picture>();
    auto& splash = w.createObject("Splash", &root);
    splash.SetActive(false);

    AnimatorController c;
    c.state("Squeeze", ClipBuilder("Squeeze", 0.5f)
                           .sprite("", {{0, "pimple_full"}, {0.25f, "pimple_flat"}})
                           .alpha("", {{0, 1}, {0.5f, 0}})
                           .active("Splash", {{0, false}, {0.3f, true}}));
    // Sets alpha with a single key at 0, so the pose is complete on the state's first frame.
    c.state("Gone", ClipBuilder("Gone", 0).alpha("", {{0, 0}}));
    c.transition("Squeeze", "Gone").atExitTime(1);
    auto& a = root.add<Animator>(c);

    w.steps(6);  // 0.1 s
    EXPECT_EQ(pic.sprite, "pimple_full");
    // A fifth of the way from 1 to 0, as 0.1 s of 0.5 s have passed.
    EXPECT_NEAR(pic.alpha(), 0.8f, 1e-4);
    EXPECT_FALSE(splash.activeSelf());
    w.steps(12);  // 0.3 s
    EXPECT_EQ(pic.sprite, "pimple_flat");
    EXPECT_TRUE(splash.activeSelf());
    w.steps(12);  // 0.5 s: the end
    // The frame that reaches the exit time still belongs to Squeeze; the transition is taken on
    // the next step.
    EXPECT_TRUE(a.isInState("Squeeze"));
    w.step();
    EXPECT_TRUE(a.isInState("Gone"));
    EXPECT_EQ(pic.alpha(), 0.0f);
}

TEST(Animator, BindsTracksOnItsFirstFrameSoLaterChildrenCount) {
    World w;
    auto& root = w.createObject("Tweezers");
    AnimatorController c;
    c.state("Pick", ClipBuilder("Pick", 1).rotation("Jaw", {{0, 0}, {1, 30}}));
    root.add<Animator>(c);
    auto& jaw = w.createObject("Jaw", &root);  // made after the animator, as a prefab may
    w.runSeconds(0.5);
    // Half of the 1 s clip turns the jaw by half of its 30 degrees.
    EXPECT_NEAR(jaw.transform().localRotationZ(), 15.0f, 1e-3);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(w.log().messages().empty()) << w.log().messages().front();
}

TEST(Animator, SceneCheckNamesMissingTargetsAndStates) {
    World w;
    w.scenes().add("Pimples", [](World& world) {
        auto& obj = world.createObject("Pimple");
        AnimatorController c;
        c.state("Squeeze", ClipBuilder("Squeeze", 1).alpha("Cap", {{0, 1}}));
        c.transition("Squeeze", "Nowhere").onTrigger("Go");
        obj.add<Animator>(c);
    });
    // Loading returns false because of two mistakes in the controller: a track for a child that is
    // not there and a transition to a state that was not defined.
    EXPECT_FALSE(w.loadSceneNow("Pimples"));
    const auto& errors = w.sceneErrors();
    const auto has = [&](std::string_view part) {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("\"Cap\", which does not exist")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("leads to no state")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("Pimple")) << ::testing::PrintToString(errors);
}

TEST(Animator, DestroyedAnimatorLeavesTheSystem) {
    World w;
    auto& obj = w.createObject("Pimple");
    obj.add<Animator>(zoomController());
    w.step();
    EXPECT_EQ(w.system<AnimationSystem>().size(), 1u);
    w.destroy(obj);
    w.step();
    w.step();
    // Read two steps after destroy, so the test does not demand that the entry goes within the
    // call itself.
    EXPECT_EQ(w.system<AnimationSystem>().size(), 0u);
}

}  // namespace

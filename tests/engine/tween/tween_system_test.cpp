/*
 * Drives the tween system through a world in fixed steps and checks the values it writes to
 * transforms, pictures and canvas groups. A tween is created by a call on the system, shaped by
 * chained setters on the returned handle, and then advanced by the world's steps. The tests pin
 * when start values are read, the order of completions, looping, pausing, stopping and what
 * happens to handles whose tween is gone. Sequences, which take over tweens as their steps, are
 * tested with the same tools. Expected numbers mostly rely on linear easing, so half the time
 * means half the way.
 */
#include "engine/tween/tween_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

// 1/60 s steps: 30 steps are half a second.
constexpr int kHalf = 30;

float localX(GameObject& o) {
    return o.transform().localPosition().x;
}

TEST(Tween, StartValueIsReadWhenItStartsMovingAfterItsDelay) {
    World w;
    auto& o = w.createObject("Tool");
    auto h = tweens(w).moveLocalX(o, 10, 1.0f).setDelay(1).setEase(Ease::Linear);
    w.steps(kHalf);
    o.transform().setLocalPosition({4, 0, 0});  // moved while the tween waits
    w.steps(kHalf);
    // One second has gone, exactly the delay, so the tween has not moved the object yet.
    EXPECT_FLOAT_EQ(localX(o), 4);
    w.steps(kHalf);
    // Halfway from 4 to 10 is 7. A start read at creation would have been 0 and would give 5 here.
    EXPECT_FLOAT_EQ(localX(o), 7);
    EXPECT_TRUE(h.isRunning());
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(localX(o), 10);
    EXPECT_FALSE(h.isRunning());
}

TEST(Tween, DefaultEaseIsOutQuadraticAndTheEndValueIsExact) {
    World w;
    auto& o = w.createObject("Tool");
    tweens(w).moveLocal(o, {100, 50, 0}, 1.0f);
    w.steps(kHalf);
    // The default curve is at 0.75 when half the time is over, which makes 75 of 100.
    EXPECT_FLOAT_EQ(localX(o), 75);
    w.steps(kHalf);
    // Compared exactly on purpose: the last frame has to write the end value itself, without
    // rounding left over from interpolation.
    EXPECT_EQ(o.transform().localPosition(), (Vec3{100, 50, 0}));
}

TEST(Tween, StoppingLeavesTheValueAndRunsNoCompletion) {
    World w;
    auto& o = w.createObject("Tool");
    auto& other = w.createObject("Other");
    auto& pic = o.add<Picture>();
    int done = 0;
    auto h = tweens(w).moveLocalX(o, 10, 1).setEase(Ease::Linear).setOnComplete([&] { ++done; });
    tweens(w).scale(o, {2, 2, 2}, 1).setOnComplete([&] { ++done; });
    tweens(w).fade(pic, 0, 1).setOnComplete([&] { ++done; });
    // Adding 100 instead of 1 lets the final sum tell which callbacks ran: 101 is this one plus a
    // single other.
    tweens(w).moveLocalX(other, 10, 1).setOnComplete([&] { done += 100; });
    w.steps(kHalf);
    h.stop();
    EXPECT_FALSE(h.isRunning());
    // Read right after the stop to show that the value stays halfway and jumps neither back nor to
    // the end.
    EXPECT_FLOAT_EQ(localX(o), 5);
    const Vec3 scaleNow = o.transform().localScale();
    EXPECT_EQ(tweens(w).stop(o), 1);  // the scale tween; the picture is a target of its own
    w.steps(3 * kHalf);
    EXPECT_FLOAT_EQ(localX(o), 5);
    EXPECT_EQ(o.transform().localScale(), scaleNow);
    EXPECT_EQ(pic.color.a, 0);
    EXPECT_EQ(done, 101);  // the picture's fade and the other object's move completed
}

TEST(Tween, TweensCompleteInCreationOrderWhateverSlotsTheyReuse) {
    World w;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 4; ++i)
        objs.push_back(&w.createObject(std::string("O").append(std::to_string(i))));
    // Fill and free a few slots so the next tweens get them back in another order.
    for (int i = 0; i < 4; ++i) tweens(w).moveLocalX(*objs[i], 1, 0.1f);
    // The short tweens last 6 steps, so 10 steps finish them and free their slots.
    w.steps(10);
    ASSERT_EQ(tweens(w).activeCount(), 0u);
    std::string order;
    const char names[] = "ABCD";
    // The durations run from 0.5 down to 0.497 seconds, all between the end of step 29 (0.483) and
    // step 30 (0.5). The objects are taken in reverse, so neither duration nor object order
    // explains an ABCD result, only creation order.
    for (int i = 0; i < 4; ++i) {
        // Different durations that all end in the same frame.
        tweens(w)
            .moveLocalX(*objs[3 - i], 5, 0.5f - 0.001f * static_cast<float>(i))
            .setOnComplete([&order, c = names[i]] { order += c; });
    }
    w.steps(kHalf);
    EXPECT_EQ(order, "ABCD");
}

TEST(Tween, EndlessBackAndForthLoopReversesEveryOtherRun) {
    World w;
    auto& o = w.createObject("Tool");
    int done = 0;
    tweens(w)
        .scale(o, {2, 2, 0}, 0.5f)
        .setEase(Ease::Linear)
        .setLoopPingPong(-1)
        .setOnComplete([&] { ++done; });
    // Scale goes from 1 to 2 in half a second and is sampled every quarter second: up through 1.5
    // to 2, back through 1.5 to 1, then up again.
    const float expected[] = {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f};
    for (float e : expected) {
        w.steps(kHalf / 2);
        EXPECT_FLOAT_EQ(o.transform().localScale().x, e);
    }
    EXPECT_FLOAT_EQ(o.transform().localScale().z, 0.0f);  // z runs 1 -> 0 -> 1 as well
    w.runSeconds(100);
    // An endless loop has no last run, so its completion callback must not fire even after 100
    // seconds.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens(w).countOf(&o), 1);
}

TEST(Tween, EndlessBackAndForthLoopOfNoLengthAlternatesEndAndStart) {
    World w;
    auto& o = w.createObject("Tool");
    // Runs of no length would fit any number of times into one step. The expected list pins one
    // turn per step, beginning with the start value, so the loop neither hangs nor sticks at one
    // end.
    tweens(w).moveLocalX(o, 10, 0).setLoopPingPong(-1);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        w.step();
        xs.push_back(localX(o));
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 0, 10}));
}

TEST(Tween, LoopCountsEndOnceWithTheLastRunsValue) {
    struct Case {
        bool pingPong;
        int loops;
        float atEnd;
    };
    // Restarting loops finish at 10. Back-and-forth loops finish at 10 after an odd number of runs
    // and back at 0 after an even one, since each second run goes backwards.
    for (const Case c : {Case{false, 3, 10}, Case{true, 2, 0}, Case{true, 3, 10}}) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.pingPong ? " back-and-forth" : " restarting"));
        World w;
        auto& o = w.createObject("Tool");
        int done = 0;
        auto h =
            tweens(w).moveLocalX(o, 10, 0.5f).setEase(Ease::Linear).setOnComplete([&] { ++done; });
        c.pingPong ? h.setLoopPingPong(c.loops) : h.setLoops(c.loops);
        w.steps(kHalf + kHalf / 2);        // 1.5 runs
        EXPECT_FLOAT_EQ(localX(o), 5.0f);  // halfway, either way
        // Stops one step short of the end. With 3 loops this is 90 - 45 - 1 = 44 steps, so 89 of
        // 90 have run; with 2 loops it is 14, so 59 of 60.
        w.steps(kHalf * c.loops - kHalf - kHalf / 2 - 1);
        EXPECT_EQ(done, 0);
        w.step();
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(localX(o), c.atEnd);
        // Another half second shows that the callback does not fire again after the end.
        w.steps(kHalf);
        EXPECT_EQ(done, 1);
    }
}

TEST(Tween, LoopSettingsChangedWhileRunningKeepTheRunsDone) {
    World w;
    auto& o = w.createObject("Tool");
    int done = 0;
    auto h = tweens(w)
                 .moveLocalX(o, 10, 0.5f)
                 .setEase(Ease::Linear)
                 .setLoopPingPong(-1)
                 .setOnComplete([&] { ++done; });
    w.steps(kHalf + kHalf / 2);  // halfway back in the second run
    EXPECT_FLOAT_EQ(localX(o), 5.0f);
    h.setLoopPingPong(3);  // one run done: this one and a last one forward are left
    // The rest of the second run takes 15 steps and the third 30; one is held back so that the
    // next step alone must complete the tween.
    w.steps(kHalf / 2 + kHalf - 1);
    EXPECT_EQ(done, 0);
    w.step();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(localX(o), 10.0f);

    // Counted runs made endless go on turning round where they stand.
    auto& other = w.createObject("Other");
    auto e = tweens(w).moveLocalX(other, 10, 0.5f).setEase(Ease::Linear).setLoopPingPong(4);
    w.steps(kHalf + kHalf / 2);
    e.setLoopPingPong(-1);
    w.steps(kHalf / 2);
    EXPECT_FLOAT_EQ(localX(other), 0.0f);  // the second run has come back
    w.steps(kHalf / 2);
    EXPECT_FLOAT_EQ(localX(other), 5.0f);  // and the third goes forward
    // Four counted runs would have ended two seconds after the start, so still running now shows
    // the new endless setting took effect.
    w.runSeconds(100);
    EXPECT_TRUE(e.isRunning());
}

TEST(Tween, TweensRunOnInactiveObjects) {
    World w;
    auto& parent = w.createObject("Panel");
    auto& o = w.createObject("Item", &parent);
    auto& pic = o.add<Picture>();
    // Deactivating the parent makes the child inactive in the hierarchy too; both tweens, on the
    // picture and on the transform, must still advance and complete.
    parent.SetActive(false);
    bool done = false;
    tweens(w).fade(pic, 0.25f, 0.5f).setOnComplete([&] { done = true; });
    tweens(w).moveLocalY(o, 3, 0.5f);
    w.steps(kHalf);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(pic.color.a, 0.25f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 3);
}

TEST(Tween, TimeScaleZeroFreezesTweensButNotUnscaledOnes) {
    World w;
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    tweens(w).moveLocalX(a, 10, 1).setEase(Ease::Linear).setDelay(0.25f);
    tweens(w).moveLocalX(b, 10, 1).setEase(Ease::Linear).setUnscaled();
    w.steps(kHalf);
    w.time().setTimeScale(0);
    // After the first half second a has moved for 0.25 seconds and stands at 2.5, while b is at 5.
    // These two seconds at scale 0 leave a alone and let b, which uses unscaled time, reach 10.
    w.steps(4 * kHalf);
    EXPECT_FLOAT_EQ(localX(a), 2.5f);
    EXPECT_FLOAT_EQ(localX(b), 10);
    w.time().setTimeScale(1);
    w.steps(kHalf);
    // Half a second at normal speed adds 5 to the 2.5, so no frozen time was made up for
    // afterwards.
    EXPECT_FLOAT_EQ(localX(a), 7.5f);
}

TEST(Tween, HandleToAFinishedTweenCannotTouchTheTweenReusingItsSlot) {
    World w;
    auto& o = w.createObject("Tool");
    auto old = tweens(w).moveLocalX(o, 1, 0.1f);
    w.steps(10);
    ASSERT_FALSE(old.isRunning());
    int done = 0;
    // The pool's only free slot is the finished tween's: the new tween takes it.
    auto fresh =
        tweens(w).moveLocalX(o, 10, 1).setEase(Ease::Linear).setOnComplete([&] { ++done; });
    ASSERT_EQ(tweens(w).activeCount(), 1u);
    // Both handles refer to the same slot, so a handle has to hold more than the slot to tell its
    // own tween from a later one.
    EXPECT_NE(old, fresh);
    // Each of these calls goes through the stale handle. Any that got through would show below: a
    // delay or another ease would change x at the halfway check, and the wrong callback would add
    // 100.
    old.setEase(Ease::InBounce).setDelay(5).setLoops(-1).setOnComplete([&] { done += 100; });
    old.pause();
    old.stop();
    old.complete();
    EXPECT_FALSE(old.isRunning());
    EXPECT_TRUE(fresh.isRunning());
    w.steps(kHalf);
    // The first tween left x at 1, so the new one covers 9 units and stands at 5.5 halfway.
    EXPECT_FLOAT_EQ(localX(o), 1 + 9 * 0.5f);
    w.steps(kHalf);
    EXPECT_EQ(done, 1);
    // A default handle refers to no tween and can be asked without a check.
    EXPECT_FALSE(TweenHandle{}.isRunning());
}

TEST(Tween, TweenOfADestroyedTargetIsDroppedSilently) {
    World w;
    auto& o = w.createObject("Drop");
    auto& child = w.createObject("Child", &o);
    auto& pic = child.add<Picture>();
    auto& group = o.add<CanvasGroup>();
    int done = 0;
    // The four tweens cover the ways a target can disappear with o: the object itself, a component
    // on it, its child and a component on that child.
    auto a = tweens(w).move(o, {5, 5, 0}, 1).setOnComplete([&] { ++done; });
    auto b = tweens(w).fade(pic, 0, 1).setOnComplete([&] { ++done; });
    auto c = tweens(w).fade(group, 0, 1).setOnComplete([&] { ++done; });
    auto d = tweens(w).scale(child, {3, 3, 3}, 1).setOnComplete([&] { ++done; });
    // A paused tween is not being advanced, yet it has to be dropped with its target like the
    // others.
    d.pause();
    w.steps(5);
    w.destroy(o);
    w.step();
    EXPECT_FALSE(a.isRunning() || b.isRunning() || c.isRunning() || d.isRunning());
    EXPECT_EQ(tweens(w).activeCount(), 0u);
    w.steps(3 * kHalf);
    EXPECT_EQ(done, 0);
    // Losing a target is treated as normal, so nothing may be logged.
    EXPECT_TRUE(w.log().messages().empty());
}

TEST(Tween, PauseAndResumeActOnEveryTweenOfATargetIncludingTheDelay) {
    World w;
    auto& o = w.createObject("Bar");
    auto& other = w.createObject("Other");
    auto& pic = o.add<Picture>();
    tweens(w).fill(pic, 1, 1).setFrom(0.0f).setEase(Ease::Linear);
    tweens(w).fade(pic, 0, 1).setDelay(0.5f).setEase(Ease::Linear);
    tweens(w).moveLocalX(other, 10, 1).setEase(Ease::Linear);
    // After a quarter second the fill is at 0.25 and the fade has used half of its half-second
    // delay.
    w.steps(kHalf / 2);
    EXPECT_EQ(tweens(w).pause(pic), 2);
    // Two seconds would finish both picture tweens if they ran; the tween on the other object does
    // finish, so only the given target is paused.
    w.steps(4 * kHalf);
    EXPECT_FLOAT_EQ(pic.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(pic.color.a, 1);
    EXPECT_FLOAT_EQ(localX(other), 10);
    EXPECT_EQ(tweens(w).resume(pic), 2);
    w.steps(kHalf);  // the fade's delay ends a quarter second into this
    EXPECT_FLOAT_EQ(pic.fillAmount, 0.75f);
    // The remaining quarter second of delay passes first, then a quarter of the fade, which takes
    // alpha from 1 to 0.75.
    EXPECT_FLOAT_EQ(pic.color.a, 0.75f);
}

TEST(Tween, CompletionMayStopAndStartTweensOfTheSameTarget) {
    World w;
    auto& tool = w.createObject("Tool");
    // A waiting pulse, then a press that shrinks the tool back and, when done, stops every
    // tween of the tool (the pulse with it) and starts a new one.
    auto pulse =
        tweens(w).scale(tool, {1.2f, 1.2f, 0}, 0.5f).setEase(Ease::Linear).setLoopPingPong(-1);
    auto later = tweens(w).moveLocalX(tool, 50, 1).setOnComplete([] { FAIL(); });
    TweenHandle next;
    int pressDone = 0;
    w.steps(10);
    tweens(w).scale(tool, {1, 1, 1}, 0.1f).setEase(Ease::Linear).setOnComplete([&] {
        ++pressDone;
        // The finished tween no longer counts when its own callback runs, so a stop on the same
        // target returns 2, not 3.
        EXPECT_EQ(tweens(w).stop(tool), 2);  // the pulse and the move, not this finished one
        // Starting a tween here changes the system's tweens while it is still handling
        // completions; the new one must survive that and run afterwards.
        next = tweens(w).moveLocalY(tool, 8, 0.5f).setEase(Ease::Linear);
    });
    // Six steps are the 0.1 seconds of the press, so its callback runs in the last of them.
    w.steps(6);
    EXPECT_EQ(pressDone, 1);
    EXPECT_FALSE(pulse.isRunning());
    EXPECT_FALSE(later.isRunning());
    EXPECT_TRUE(next.isRunning());
    EXPECT_EQ(tool.transform().localScale(), (Vec3{1, 1, 1}));
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(tool.transform().localPosition().y, 8);
}

TEST(Tween, CompletionStoppingALaterTweenOfTheSameFrameKeepsItFromCompleting) {
    World w;
    auto& o = w.createObject("O");
    int second = 0;
    // Declared before the first tween because that tween's callback captures it by reference; it
    // is filled in two lines further on, before any step runs.
    TweenHandle b;
    tweens(w).moveLocalX(o, 1, 0.5f).setOnComplete([&] { b.stop(); });
    b = tweens(w).moveLocalY(o, 1, 0.5f).setOnComplete([&] { ++second; });
    w.steps(kHalf + 5);
    EXPECT_EQ(second, 0);
    // Both tweens are due in the same frame. The first one's callback stops b before b writes its
    // end value, so y stays just below 1.
    EXPECT_LT(o.transform().localPosition().y, 1);
}

TEST(Tween, RestartingFromItsOwnCompletionRunsAgain) {
    World w;
    auto& o = w.createObject("Hand");
    int runs = 0;
    // A std::function variable is needed because the lambda passes itself on by name. It is
    // captured by reference, so it has to outlive the stepping below.
    std::function<void()> again = [&] {
        if (++runs < 3) {
            // Puts the hand back to 0 so that each new run has a distance to cover again.
            o.transform().setLocalPosition({});
            tweens(w).moveLocalX(o, 10, 0.5f).setOnComplete(again);
        }
    };
    tweens(w).moveLocalX(o, 10, 0.5f).setOnComplete(again);
    w.runSeconds(5);
    EXPECT_EQ(runs, 3);
    EXPECT_FLOAT_EQ(localX(o), 10);
}

TEST(Tween, WorldMovesRotationsAndJumps) {
    World w;
    auto& parent = w.createObject("Parent");
    // The offset and scale of the parent make world and local positions differ: reaching world (4,
    // 6) takes a local position of (-3, 3).
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 1});
    auto& o = w.createObject("Item", &parent);
    auto& spinner = w.createObject("Spinner");
    spinner.transform().setLocalRotationZ(170);
    auto& jumper = w.createObject("Jumper");

    tweens(w).move(o, {4, 6, 0}, 0.5f);
    tweens(w).moveX(spinner, 3, 0.5f);
    // From 170 to -170 is 340 degrees one way and 20 the other. Taking the 20 leads through 180
    // halfway and ends at 190.
    tweens(w).rotate(spinner, -170, 0.5f).setEase(Ease::Linear);  // the short way, via 180
    // One jump with a height of 1.5, lasting one second: x moves evenly while y rises and falls,
    // so the top is reached at half time.
    tweens(w).jump(jumper, {2, 0, 0}, 1.5f, 1, 1.0f).setEase(Ease::Linear);
    w.steps(kHalf / 2);
    EXPECT_NEAR(spinner.transform().rotationZ(), 180, 1e-3);
    w.steps(kHalf / 2);
    EXPECT_NEAR(spinner.transform().rotationZ(), 190, 1e-3);  // same turn as -170
    EXPECT_NEAR(o.transform().position().x, 4, 1e-4);
    EXPECT_NEAR(o.transform().position().y, 6, 1e-4);
    EXPECT_FLOAT_EQ(spinner.transform().position().x, 3);
    EXPECT_NEAR(jumper.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(jumper.transform().position().y, 1.5, 1e-5);  // top of the arc
    w.steps(kHalf);
    EXPECT_EQ(jumper.transform().position(), (Vec3{2, 0, 0}));

    // Two jumps land in between.
    tweens(w).jump(jumper, {4, 0, 0}, 1, 2, 1.0f).setEase(Ease::Linear);
    // Each of the two jumps takes half a second. A quarter second is the top of the first arc, and
    // half a second is the landing between them, at x = 3.
    w.steps(kHalf / 2);
    EXPECT_NEAR(jumper.transform().position().y, 1, 1e-5);
    w.steps(kHalf / 2);
    EXPECT_NEAR(jumper.transform().position().y, 0, 1e-5);
    EXPECT_NEAR(jumper.transform().position().x, 3, 1e-5);
}

TEST(Tween, EmptyTargetIsLoggedAndGivesAnEmptyHandle) {
    World w;
    auto h = tweens(w).tween(TweenProperty::PictureAlpha, nullptr, {}, 1);
    EXPECT_FALSE(h.isRunning());
    // Setters on an empty handle do nothing and still return something to chain on, so callers
    // need no check after a failed start.
    h.setDelay(1).setEase(Ease::Linear).stop();
    EXPECT_TRUE(w.log().contains("Tween not started: its target is empty"));
}

TEST(TweenSequence, PauseThenMoveLoopingBackAndForth) {
    World w;
    auto& hand = w.createObject("Hand");
    auto& pos = w.createObject("Pos");
    pos.transform().setLocalPosition({4, 0, 0});
    auto seq = tweens(w).sequence();
    // The move is first created as a tween of its own and then handed to the sequence, which from
    // there on decides when it runs.
    seq.appendInterval(1).append(
        tweens(w).move(hand, pos.transform().position(), 1).setEase(Ease::Linear));
    seq.setLoopPingPong(-1);
    EXPECT_EQ(tweens(w).activeCount(), 1u);  // the move lives inside the sequence
    // Every half second: pause, move, move back, pause back, pause, move.
    const float expected[] = {0, 0, 2, 4, 2, 0, 0, 0, 0, 0, 2};
    // One full pass is two seconds, a pause and a move. The backward pass plays them in reverse,
    // so the two pauses around the turn at the start add up to two seconds of 0.
    for (float e : expected) {
        w.steps(kHalf);
        EXPECT_NEAR(hand.transform().position().x, e, 1e-5) << w.time().time();
    }
    // The sequence is found through the target of its step, so stopping the hand stops the whole
    // sequence and counts as one.
    EXPECT_EQ(tweens(w).stop(hand), 1);
    EXPECT_FALSE(seq.isRunning());
}

TEST(TweenSequence, StepsReadTheirStartWhenReachedAndTheLastLoopCompletesOnce) {
    World w;
    auto& o = w.createObject("O");
    int done = 0;
    auto seq = tweens(w).sequence();
    seq.append(tweens(w).moveLocalX(o, 10, 0.5f).setEase(Ease::Linear))
        .appendInterval(0.5f)
        .append(tweens(w).moveLocalY(o, 10, 0.5f).setEase(Ease::Linear))
        .setLoops(2)
        .setOnComplete([&] { ++done; });
    // The x step is done and the interval is half over, so the y step is still a quarter second
    // away.
    w.steps(kHalf + kHalf / 2);
    o.transform().setLocalPosition({10, 3, 0});  // the y step has not started yet
    w.steps(kHalf);
    // The y step started from the 3 set by hand and is halfway: 3 + 7 * 0.5 = 6.5.
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 6.5f);
    w.steps(kHalf / 2);  // the first loop ends, the second starts from the recorded starts
    // Only x has gone back to its start. The y step has not been reached again in this loop, so y
    // keeps its 10.
    EXPECT_EQ(o.transform().localPosition(), (Vec3{0, 10, 0}));
    w.steps(kHalf / 2);
    EXPECT_FLOAT_EQ(localX(o), 5);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 10);
    // The second loop has 1.25 seconds left; the 1.5 run here take it past its end, where the
    // callback has to fire once, not once per loop.
    w.steps(3 * kHalf);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(seq.isRunning());
}

TEST(TweenSequence, DestroyedStepTargetDropsTheSequence) {
    World w;
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    bool done = false;
    auto seq = tweens(w).sequence();
    seq.append(tweens(w).moveLocalX(a, 1, 0.5f)).append(tweens(w).moveLocalX(b, 1, 0.5f));
    seq.setOnComplete([&] { done = true; });
    w.steps(5);
    // The step on b has not begun, as the first one lasts 30 steps and only 5 have run. Losing the
    // target of a waiting step already ends the whole sequence.
    w.destroy(b);
    w.steps(2 * kHalf);
    EXPECT_FALSE(seq.isRunning());
    EXPECT_FALSE(done);
}

TEST(Tween, CompleteJumpsToTheLastRunsEndAndRunsTheCallbackOnce) {
    World w;
    auto& o = w.createObject("O");
    int done = 0;
    auto a = tweens(w).moveLocalX(o, 10, 1).setDelay(2).setOnComplete([&] { ++done; });
    // Called during the two-second delay and before any step: the end value is written and the
    // callback runs at once.
    a.complete();
    EXPECT_FLOAT_EQ(localX(o), 10);
    auto b = tweens(w).moveLocalX(o, 20, 0.5f).setLoopPingPong(-1).setOnComplete([&] { ++done; });
    w.steps(kHalf + 5);  // in the second run, on the way back
    b.complete();
    // The second tween started at 10 and was on its way back from 20, so the end of its current
    // run is 10 again. An endless loop can be completed this way although it has no last run.
    EXPECT_FLOAT_EQ(localX(o), 10);
    // The tween is gone by now, so a second call must not run the callback again; the count below
    // stays at 2.
    b.complete();
    w.steps(kHalf);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(tweens(w).activeCount(), 0u);
}

}  // namespace

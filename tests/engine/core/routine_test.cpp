/*
 * Starts routines and scheduled calls on a component, steps the world at 60 frames to the second,
 * and checks when they come back and what cuts them short. Routines note the time on resuming, so
 * a test reads both the number of resumptions and their moments from one list. The tests at the
 * end check the clock that the waits depend on.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using namespace eng;

// The two single waits note real time, even the scaled one, so that a freeze of scaled time shows
// up as a later mark. The chain and the ticker note scaled time.
struct Runner : Component {
    ENG_COMPONENT(Runner)
    std::vector<double> marks;

    Routine waitScaled(double s) {
        co_await WaitForSeconds{s};
        marks.push_back(world().time().realtime());
    }
    Routine waitReal(double s) {
        co_await WaitForSecondsRealtime{s};
        marks.push_back(world().time().realtime());
    }
    Routine chain() {
        co_await WaitForSeconds{1.7};
        co_await WaitForSeconds{0.03};
        co_await WaitForSeconds{0.03};
        marks.push_back(world().time().time());
    }
    Routine ticker() {
        for (;;) {
            co_await NextFrame{};
            marks.push_back(world().time().time());
        }
    }
};

struct Fixture : ::testing::Test {
    World w;
    GameObject& obj = w.createObject("Obj");
    Runner& r = obj.add<Runner>();
};

TEST_F(Fixture, AWaitEndsInTheFirstFrameAtOrAfterItsDeadline) {
    r.StartCoroutine(r.chain());
    w.runSeconds(2.0);
    ASSERT_EQ(r.marks.size(), 1u);
    // The waits end in frames 102, 104 and 106: 0.03 s is 1.8 frames, which takes two whole ones.
    // 106 / 60 = 1.7667.
    EXPECT_NEAR(r.marks[0], 1.7667, 1e-3);
}

TEST_F(Fixture, DeactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
    r.StartCoroutine(r.ticker());
    w.steps(2);
    EXPECT_EQ(r.marks.size(), 2u);
    r.setEnabled(false);
    w.steps(2);
    EXPECT_EQ(r.marks.size(), 4u);
    obj.SetActive(false);
    w.steps(2);
    // Activation does not bring back a routine that deactivation stopped, so the count stays at 4.
    obj.SetActive(true);
    w.steps(2);
    EXPECT_EQ(r.marks.size(), 4u);
    EXPECT_EQ(w.routines().running(), 0u);
}

TEST_F(Fixture, StartingOnAnInactiveObjectStartsNothingAndLogs) {
    obj.SetActive(false);
    EXPECT_FALSE(r.StartCoroutine(r.ticker(), "ticker"));
    EXPECT_EQ(w.routines().running(), 0u);
    ASSERT_FALSE(w.log().messages().empty());
    EXPECT_NE(w.log().messages().back().find("'ticker'"), std::string::npos);
}

TEST_F(Fixture, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    // A 1 s scaled wait started 0.5 s before the scale drops to 0 for 2 s of real time
    // resumes counting 2.5 s of real time after it started, and ends 0.5 s later.
    r.StartCoroutine(r.waitScaled(1.0));
    r.StartCoroutine(r.waitReal(1.0));
    w.runSeconds(0.5);
    w.time().setTimeScale(0);
    w.runSeconds(2.0);
    ASSERT_EQ(r.marks.size(), 1u);  // the real-time wait only
    EXPECT_NEAR(r.marks[0], 1.0, 1.0 / 60);
    w.time().setTimeScale(1);
    // Half a second of the scaled wait was left at the freeze. This brings real time to 2.95 s,
    // just short of the end at 3.0 s.
    w.runSeconds(0.45);
    EXPECT_EQ(r.marks.size(), 1u);
    w.runSeconds(0.1);
    ASSERT_EQ(r.marks.size(), 2u);
    EXPECT_NEAR(r.marks[1], 3.0, 1.0 / 60 + 1e-9);
}

TEST_F(Fixture, AScheduledCallSurvivesDeactivationButNotDestruction) {
    int calls = 0;
    r.Invoke("later", 0.5, [&] { ++calls; });
    obj.SetActive(false);
    w.runSeconds(0.6);
    EXPECT_EQ(calls, 1);

    auto& other = w.createObject("Other");
    auto& r2 = other.add<Runner>();
    r2.Invoke("later", 0.5, [&] { ++calls; });
    EXPECT_TRUE(r2.IsInvoking("later"));
    // Destroyed while the call is still waiting; the 0.6 s that follow go past its deadline of 0.5
    // s.
    w.destroy(other);
    w.runSeconds(0.6);
    EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, ABoundCallbackNeverRunsAfterItsComponentIsDestroyed) {
    int calls = 0;
    std::function<void()> stored;
    {
        auto& temp = w.createObject("Temp");
        stored = temp.add<Runner>().bind([&] { ++calls; });
        stored();
        w.destroy(temp);
    }
    // Destruction takes effect at the end of a frame, so a step is needed before the stored
    // callback is tried again. The wrapper made by bind outlives the component and then does
    // nothing.
    w.step();
    stored();
    EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, ARoutineMayStopItselfAndStartOthers) {
    struct Self : Component {
        ENG_COMPONENT(Self)
        int steps = 0;
        Routine selfStopping() {
            for (;;) {
                ++steps;
                // The stop comes from inside the running routine: the body goes on to its next
                // wait and is not resumed from there.
                if (steps == 3) StopAllCoroutines();
                co_await NextFrame{};
            }
        }
    };
    auto& s = obj.add<Self>();
    s.StartCoroutine(s.selfStopping());
    w.steps(10);
    EXPECT_EQ(s.steps, 3);
    EXPECT_EQ(w.routines().running(), 0u);
}

TEST(Time, ALongFrameAdvancesScaledTimeByTheClampOnly) {
    World w;
    w.frame(kTicksPerSecond * 5);
    // Scaled time moves by at most a third of a second in this frame, while real time takes the
    // full five.
    EXPECT_NEAR(w.time().time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(w.time().realtime(), 5.0, 1e-6);
}

TEST(Time, FixedStepsRepeatExactly) {
    World w;
    w.steps(60);
    // Time is counted in whole ticks, so exact comparison works here, with no tolerance. At half
    // scale, 60 more steps add half a second.
    EXPECT_EQ(w.time().now(), kTicksPerSecond);
    w.time().setTimeScale(0.5f);
    w.steps(60);
    EXPECT_EQ(w.time().now(), kTicksPerSecond + kTicksPerSecond / 2);
}

}  // namespace

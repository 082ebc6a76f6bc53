// A held world (the app paused under a full-screen ad): real time goes on, scaled time and
// the game stand still, only the systems that serve the cover run, and everything picks up
// where it was once the hold ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/system.h"
#include "engine/core/world.h"

namespace {

using namespace eng;

struct Probe : Component {
    ENG_COMPONENT(Probe)
    int updates = 0, starts = 0, routineSteps = 0, realSteps = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    Routine Scaled() {
        for (;;) {
            co_await WaitForSeconds{0.1};
            ++routineSteps;
        }
    }
    Routine Real() {
        for (;;) {
            co_await WaitForSecondsRealtime{0.1};
            ++realSteps;
        }
    }
};

template <FramePhase P, bool Held>
struct Counting : System {
    int steps = 0;
    explicit Counting(World&) {}
    FramePhase phase() const override { return P; }
    bool runsWhileHeld() const override { return Held; }
    void step(World&) override { ++steps; }
};

TEST(HeldFrame, RealTimeGoesOnWhileTheGameAndScaledTimeStandStill) {
    World w;
    auto& p = w.createObject("Game").add<Probe>();
    p.StartCoroutine(p.Scaled(), "scaled");
    p.StartCoroutine(p.Real(), "real");
    bool invoked = false;
    p.Invoke("later", 0.5, [&] { invoked = true; });
    auto& serving = w.system<Counting<FramePhase::Animation, true>>();
    w.runSeconds(0.25);
    struct {
        int updates, routineSteps, realSteps;
    } before{p.updates, p.routineSteps, p.realSteps};
    const int servingBefore = serving.steps;
    w.time().setTimeScale(0.5f);
    w.setHeld(true);
    auto& late = w.createObject("Late").add<Probe>();  // its Start waits for the hold's end
    const double scaled = w.time().time(), real = w.time().realtime();
    w.runSeconds(2);
    EXPECT_EQ(w.time().time(), scaled);
    EXPECT_NEAR(w.time().realtime() - real, 2.0, 1e-9);
    EXPECT_EQ(w.time().timeScale(), 0.5f);  // the hold is not the time scale
    EXPECT_EQ(p.updates, before.updates);
    EXPECT_EQ(p.routineSteps, before.routineSteps);
    EXPECT_EQ(p.realSteps, before.realSteps);
    EXPECT_FALSE(invoked);
    EXPECT_EQ(late.starts, 0);
    EXPECT_EQ(serving.steps - servingBefore, 120);

    w.setHeld(false);
    w.time().setTimeScale(1);
    w.step();
    EXPECT_EQ(late.starts, 1);
    EXPECT_EQ(p.updates, before.updates + 1);
    EXPECT_GT(p.realSteps, before.realSteps);  // its wait was over long ago
    w.runSeconds(0.5);
    EXPECT_TRUE(invoked);
    EXPECT_GT(p.routineSteps, before.routineSteps);
}

TEST(HeldFrame, OnlyTheSystemsThatServeTheCoverRunAndDestructionStillHappens) {
    World w;
    auto& serving = w.system<Counting<FramePhase::Input, true>>();
    auto& game = w.system<Counting<FramePhase::Input, false>>();
    auto& o = w.createObject("Page");
    w.setHeld(true);
    w.destroy(o);
    w.step();
    EXPECT_EQ(serving.steps, 1);
    EXPECT_EQ(game.steps, 0);
    EXPECT_EQ(w.find("Page"), nullptr);
}

}  // namespace

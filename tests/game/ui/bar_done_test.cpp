// The bar's done moment: a full bar with a sparkle when the task changes while the bar is
// shown or was shown just before (as the treatment hides and empties it), never otherwise.
#include "game/ui/bar_done.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"

namespace {

using namespace eng;
using game::BarDone;

struct BarScene {
    World w;
    int task = 0;
    GameObject* bar = nullptr;
    GameObject* full = nullptr;
    ParticleSystem* sparkle = nullptr;
    BarDone* done = nullptr;

    BarScene() {
        setUpEngine(w);
        bar = &w.createObject("Bar");
        bar->SetActive(false);
        full = &w.createObject("FullBar");
        full->SetActive(false);
        auto& s = w.createObject("Sparkle");
        sparkle = &s.add<ParticleSystem>();
        sparkle->bursts = {ParticleBurst{0, 5, 1, 0}};
        done = &w.createObject("BarDone").add<BarDone>();
        done->bar = bar;
        done->full = full;
        done->sparkle = sparkle;
        done->task = [this] { return task; };
        w.step();
    }
    bool fullShown() const { return full->activeInHierarchy(); }
};

TEST(BarDone, ATaskEndingWithItsBarShownOrJustHiddenShowsTheFullBarForAMoment) {
    struct Case {
        const char* name;
        double hiddenBefore;  // seconds between hiding the bar and the task change; < 0: kept
        bool celebrates;
    };
    const Case cases[] = {
        {"bar still shown", -1, true},
        {"bar hidden with the last step", 0.0, true},
        {"bar hidden half a second before", 0.5, true},
        {"bar hidden long before", 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BarScene s;
        s.bar->SetActive(true);
        s.w.runSeconds(1.0);
        if (c.hiddenBefore >= 0) {
            s.bar->SetActive(false);
            s.w.runSeconds(c.hiddenBefore);
        }
        s.task = 1;
        s.w.step();
        EXPECT_EQ(s.fullShown(), c.celebrates);
        EXPECT_EQ(s.sparkle->isPlaying(), c.celebrates);
        s.w.runSeconds(1.5);
        EXPECT_FALSE(s.fullShown()) << "only for a moment";
    }
}

TEST(BarDone, TasksWithoutTheBarAndTheBarAloneShowNothing) {
    BarScene s;
    s.task = 1;  // no bar in this task
    s.w.runSeconds(1.0);
    s.task = 2;
    s.w.step();
    EXPECT_FALSE(s.fullShown());
    s.bar->SetActive(true);  // the bar comes and goes within one task
    s.w.runSeconds(1.0);
    s.bar->SetActive(false);
    s.w.runSeconds(1.0);
    EXPECT_FALSE(s.fullShown());
}

TEST(BarDone, ABarKeptAcrossTwoTasksCelebratesEachOfThem) {
    BarScene s;
    s.bar->SetActive(true);
    s.w.runSeconds(0.5);
    s.task = 1;
    s.w.step();
    EXPECT_TRUE(s.fullShown());
    s.w.runSeconds(2.0);
    EXPECT_FALSE(s.fullShown());
    s.task = 2;
    s.w.step();
    EXPECT_TRUE(s.fullShown());
}

}  // namespace

// Helpers for tests on the girl fixture scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "services/ad_service.h"
#include "support/engine/fixture_objects.h"
#include "support/game/treatment/girl_fixture.h"

namespace girltest {

// Length of one frame at 60 frames a second, in seconds.
inline constexpr double kFrame = 1.0 / 60.0;

using testsupport::findAny;

// A missing name marks the test as failed but still gives a valid, empty object, so the test can
// run on to its end. That object is called "missing ..." and so doesn't satisfy a later search for
// the same name.
inline eng::GameObject& obj(eng::World& w, std::string_view name) {
    auto* o = findAny(w, name);
    if (!o) {
        ADD_FAILURE() << "no object " << name;
        return w.createObject("missing " + std::string(name));
    }
    return *o;
}

inline bool boxOn(eng::World& w, std::string_view name) {
    auto* b = obj(w, name).get<eng::BoxArea>();
    if (!b) ADD_FAILURE() << name << " has no box area";
    // Without an area the answer is false, so a check that the area is off would pass by itself;
    // the failure added above still fails the test.
    return b && b->enabled();
}
inline bool polygonOn(eng::World& w, std::string_view name) {
    auto* p = obj(w, name).get<eng::PolygonArea>();
    if (!p) ADD_FAILURE() << name << " has no polygon area";
    return p && p->enabled();
}
inline bool presetPlaying(eng::World& w, std::string_view name, std::string_view id) {
    auto* p = eng::findPreset(obj(w, name), id);
    if (!p) ADD_FAILURE() << name << " has no preset " << id;
    return p && p->isPlaying();
}
// As with obj(), a missing component is reported and replaced by a new one on a separate object,
// so the returned reference can be used.
inline game::MyDragScript& drag(eng::World& w, std::string_view name) {
    auto* d = obj(w, name).get<game::MyDragScript>();
    if (!d) {
        ADD_FAILURE() << name << " has no drag component";
        return w.createObject("missing drag").add<game::MyDragScript>();
    }
    return *d;
}
// Counts whole log messages that match exactly. For the task "Comb", only "Comb is Complete!"
// counts, and a task that completes twice gives 2.
inline int completions(eng::World& w, std::string_view task) {
    int n = 0;
    for (const auto& m : w.log().messages())
        if (m == std::string(task) + " is Complete!") ++n;
    return n;
}
inline int sound10(eng::World& w) {
    return w.system<eng::AudioSystem>().recording()->playCount("sfx/10");
}
inline int interstitials(eng::World& w) {
    return services::ads(w).count("Show_Ad_Inter");
}

using testsupport::Runner;

// A loaded girl fixture with its manager.
struct GirlWorld {
    // Owns the scene, so gcm and runner are valid only as long as this world and their objects
    // live.
    eng::World w;
    game::Girl_Customer_Manager* gcm = nullptr;
    Runner* runner = nullptr;

    explicit GirlWorld(game::GirlFixtureOptions opt = {}) {
        eng::setUpEngine(w);
        // The scene has to be registered before it can be loaded by name, and loaded before its
        // manager can be found.
        game::registerGirlFixture(w, "Girl", opt);
        const bool ok = w.loadSceneNow("Girl");
        EXPECT_TRUE(ok) << (w.sceneErrors().empty() ? "" : w.sceneErrors().front());
        gcm = w.findComponent<game::Girl_Customer_Manager>();
        runner = &w.createObject("Runner").add<Runner>();
        w.step();
    }
    // Steps until `seconds` of game time have passed since now.
    void wait(double seconds) { w.runSeconds(seconds); }
    // Hands the routine over to the runner; use wait() afterwards to let game time pass for it.
    void run(eng::Routine r) { runner->StartCoroutine(std::move(r), "handed"); }
};

}  // namespace girltest

// Helpers for tests on the boy fixture scene.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "support/engine/fixture_objects.h"
#include "support/game/treatment/boy_fixture.h"

namespace boytest {

using testsupport::findAny;

// The object with this name; a missing one fails the test (through an exception).
inline eng::GameObject& obj(eng::World& w, std::string_view name) {
    auto* o = findAny(w, name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
}

// Whether the object's trigger area (box, else polygon) is switched on.
inline bool areaOn(eng::World& w, std::string_view name) {
    auto& o = obj(w, name);
    if (auto* b = o.get<eng::BoxArea>()) return b->enabled();
    if (auto* p = o.get<eng::PolygonArea>()) return p->enabled();
    ADD_FAILURE() << name << " has no trigger area";
    return false;
}
inline bool presetPlaying(eng::World& w, std::string_view name, std::string_view id) {
    auto* p = eng::findPreset(obj(w, name), id);
    if (!p) ADD_FAILURE() << name << " has no preset " << id;
    return p && p->isPlaying();
}
inline game::MyDragScript& drag(eng::World& w, std::string_view name) {
    return *obj(w, name).get<game::MyDragScript>();
}

using testsupport::Runner;

// A loaded boy fixture with its manager.
struct BoyWorld {
    eng::World w;
    game::Customer_Manager* cm = nullptr;
    Runner* runner = nullptr;

    explicit BoyWorld(game::BoyFixtureOptions opt = {}) {
        eng::setUpEngine(w);
        game::registerBoyFixture(w, "Boy", opt);
        const bool ok = w.loadSceneNow("Boy");
        EXPECT_TRUE(ok) << (w.sceneErrors().empty() ? "" : w.sceneErrors().front());
        cm = w.findComponent<game::Customer_Manager>();
        runner = &w.createObject("Runner").add<Runner>();
        w.step();
    }
    // Steps until `seconds` of game time have passed since now.
    void wait(double seconds) { w.runSeconds(seconds); }
};

}  // namespace boytest

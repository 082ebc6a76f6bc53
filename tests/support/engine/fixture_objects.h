// Plumbing for tests on the treatment fixture scenes: finding objects by name, and a component
// to run routines on.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace testsupport {

// Any object with this name, active or not (depth first from the roots).
inline eng::GameObject* findAny(const eng::GameObject& o, std::string_view name) {
    for (auto* c : o.children()) {
        if (c->name() == name) return c;
        if (auto* f = findAny(*c, name)) return f;
    }
    return nullptr;
}
inline eng::GameObject* findAny(eng::World& w, std::string_view name) {
    for (auto* r : w.roots()) {
        if (r->isDestroyed()) continue;
        if (r->name() == name) return r;
        if (auto* f = findAny(*r, name)) return f;
    }
    return nullptr;
}

// Runs the routines that the handlers hand to their calling tool script.
struct Runner : eng::Component {
    ENG_COMPONENT(Runner)
};

}  // namespace testsupport

// A list of callbacks authored with a scene or added by scripts (a button's onClick, a
// slider's onValueChanged). A callback added with an owner never runs once that owner is
// destroyed, so a list may outlive what its callbacks point at.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace eng {

template <class... Args>
class UiEvent {
  public:
    using Fn = std::function<void(Args...)>;

    // A plain callback (bind it with Component::bind, or use the owner form below).
    void AddListener(Fn fn) { listeners_.push_back({std::move(fn), {}, false}); }
    // A callback that is skipped once `owner` is destroyed.
    void AddListener(const Component& owner, Fn fn) {
        listeners_.push_back({std::move(fn), owner.lifeWatch(), true});
    }

    // Calls the listeners in the order they were added; one added meanwhile waits for the
    // next call.
    void Invoke(Args... args) const {
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now) {
            if (l.weak && l.owner.expired()) continue;
            if (l.fn) l.fn(args...);
        }
    }

  private:
    struct Listener {
        Fn fn;
        LifeWatch owner;
        bool weak = false;
    };
    std::vector<Listener> listeners_;
};

}  // namespace eng

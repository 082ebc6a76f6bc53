// What a tool's drag component needs of the scratch-off surface it rubs: the switch of the
// surface's scratching input and the tool-tip point the surface maps positions through.
//
// The surface side fills these when it starts (the watcher stores its link in its tool's
// `_Scratch`); each link reads as empty once the component that filled it is gone.
#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// The watcher's surface input switch (`InputEnabled` of its `Card`).
struct ScratchInputLink {
    eng::LifeWatch owner;
    std::function<void(bool)> setInputEnabled;

    bool isSet() const { return setInputEnabled && !owner.expired(); }
    explicit operator bool() const { return isSet(); }
    void set(bool on) const {
        if (isSet()) setInputEnabled(on);
    }
};

// The surface's tool-tip point (`DragPoint` of the scratch card).
struct ScratchPointLink {
    eng::LifeWatch owner;
    std::function<void(eng::Ref<eng::GameObject>)> setDragPoint;

    bool isSet() const { return setDragPoint && !owner.expired(); }
    explicit operator bool() const { return isSet(); }
    void set(eng::Ref<eng::GameObject> point) const {
        if (isSet()) setDragPoint(point);
    }
};

}  // namespace game

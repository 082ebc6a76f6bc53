// The hints over a task's items: a hint ring pulses while it shows, and goes once its item
// has gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// Plays its object's "Pulse" preset, back and forth without end, whenever the object shows
// (the hint rings over the current item), and stops it when the object goes.
class PulseOnShow : public eng::Component {
  public:
    ENG_COMPONENT(PulseOnShow)
    void OnEnable() override;
    void OnDisable() override;
};

// A hint that goes once its item has gone (switched off). A cobweb's contact end shows the
// current web's hint again, and the last web's can come back that way after its own
// contact began: the hint then stays until the web is taken away.
class HintOfItem : public eng::Component {
  public:
    ENG_COMPONENT(HintOfItem)
    eng::Ref<eng::GameObject> item;
    void Update() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

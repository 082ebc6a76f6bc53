// The shampoo and anti-lice drops soak in: while the lather is being worked in (the rubbing
// animation runs), the drops of the bottle just used fade away. Serves the manager that is
// set (the boy's or the girl's).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Animator;
}

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

class WorkInDrops : public eng::Component {
  public:
    ENG_COMPONENT(WorkInDrops)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<eng::Animator> rubbing;
    float seconds = 6.0f;  // from a full drop to nothing

    void Update() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

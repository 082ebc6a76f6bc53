// The dandruff buttons, the boy's and the girl's: the first time one shows, the hand over it
// starts blinking (the manager's HandAnim); once the close-up it opened has closed again, the
// button goes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/customer/shared_reactions.h"

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

// On the boy's dandruff button.
class HandBlinkOnShow : public eng::Component {
  public:
    ENG_COMPONENT(HandBlinkOnShow)
    eng::Ref<Customer_Manager> cm;
    void OnEnable() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    DandruffButtonSteps steps_;
};

// On her dandruff button.
class GirlDandruffButton : public eng::Component {
  public:
    ENG_COMPONENT(GirlDandruffButton)
    eng::Ref<Girl_Customer_Manager> gcm;
    void OnEnable() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    DandruffButtonSteps steps_;
};

}  // namespace game

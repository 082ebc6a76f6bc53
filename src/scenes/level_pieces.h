// Small components the level scenes carry besides the game's own scripts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"
#include "scenes/shared_reactions.h"

namespace eng {
class Animator;
}

namespace game {
class Customer_Manager;
class Girl_Customer_Manager;
}  // namespace game

namespace scenes {

// Shows its picture again (alpha 1) each time its object is switched on after the first
// time. The hair drops carry it: the drying pass re-shows them by playing the "Fade" preset
// that the towel pass already completed, which would leave them invisible.
class RevealAgain : public eng::Component {
  public:
    ENG_COMPONENT(RevealAgain)
    void OnEnable() override;
    int enables() const { return enables_; }

  private:
    int enables_ = 0;
};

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

// The boy's face reacts: happy eyes for a moment after each finished task, a wince while
// the razor cut shows on his lips.
class FaceReactions : public eng::Component {
  public:
    ENG_COMPONENT(FaceReactions)
    eng::Ref<game::Customer_Manager> cm;
    eng::Ref<eng::Picture> eyes;
    eng::SpriteId neutral, happy, wince;
    float happySeconds = 1.5f;

    void Start() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    HappyAfterTask happy_;
};

// The counts without which a boy's task can never finish, and the layout rules that keep
// the scripts' routines alive: seven twigs and seven flakes with their loaded copies and
// jaws, 35 foam layers, seven shampoo and seven anti-lice drops, five cream dabs, two mask
// patches, ten hair drops, five face drops, eight pimples of five children, a watcher on
// every scratching tool, the dandruff bin outside the dandruff panel, pick animations that
// never switch off the item that runs the pick.
class BoyLevelCheck : public eng::Component {
  public:
    ENG_COMPONENT(BoyLevelCheck)
    eng::Ref<game::Customer_Manager> cm;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace scenes

namespace scenes {

// On the dandruff button: the first time it shows, the hand over it starts blinking
// (the manager's HandAnim); once the close-up it opened has closed again, the button goes.
class HandBlinkOnShow : public eng::Component {
  public:
    ENG_COMPONENT(HandBlinkOnShow)
    eng::Ref<game::Customer_Manager> cm;
    void OnEnable() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    DandruffButtonSteps steps_;
};

// While the lather is being worked in (the rubbing animation runs), the drops of the
// bottle just used soak in and fade away. Serves the manager that is set (the boy's or the
// girl's).
class WorkInDrops : public eng::Component {
  public:
    ENG_COMPONENT(WorkInDrops)
    eng::Ref<game::Customer_Manager> cm;
    eng::Ref<game::Girl_Customer_Manager> gcm;
    eng::Ref<eng::Animator> rubbing;
    float seconds = 6.0f;  // from a full drop to nothing

    void Update() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace scenes

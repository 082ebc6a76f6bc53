// The pick of a twig, leaf or dandruff flake with the tweezers, and the louse's pull onto
// its holder.
//
// Twing_Leaf_Remove sits on every removable item; only the current item's area is on. When
// the tweezers (tag "Twizzer") touch it, they are taken out of the player's hand, snap onto
// the item (`twizzer_Pos`, 0.2 s there and 0.2 s to turn), their own pictures vanish and
// the item's pick animation plays; then the manager's Twing_Leaf_Active routine, run by this
// script, shows the loaded copy that the player carries to the bin (dust_bin.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/contact.h"

namespace eng {
class Animator;
}

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

class Twing_Leaf_Remove : public eng::Component {
  public:
    ENG_COMPONENT(Twing_Leaf_Remove)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<eng::Animator> _Anim;          // the pick animation of this item
    eng::Ref<eng::GameObject> twizzer_Pos;  // where the tweezers grip it (shows the pick)

    void Awake() override;
    void OnTriggerEnter2D(const eng::Contact& c) override;
    // One-shot sound 3; bound to the pick animation.
    void Sound_Garbage();
    void check(eng::SceneCheck& check) const override;

  private:
    void gripped(eng::GameObject& tweezers);
};

// A louse that something touches is made a child of `lice_Pos` (keeping where it is) and
// pulled onto it: 2 s to its position, 1 s to its rotation. Every contact pulls it again.
class LiceScript : public eng::Component {
  public:
    ENG_COMPONENT(LiceScript)
    eng::Ref<eng::GameObject> lice_Pos;

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

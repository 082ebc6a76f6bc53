// The dispensers: tools that put something onto the customer drop by drop (the shampoo and
// anti-lice bottles, the boy's cream tube). One drop target is on at a time, with its hint.
// When the player drags the dispenser onto it, the dispenser takes over: it glides to the
// target's dispensing placement (`sb_Pos` of its Shampoo_Bottel_Pos), presses its cap and
// the drop fades in; then the next target is offered, until the last one, after which the
// dispenser is sent away and the treatment moves to the next stage.
//
// The three differ only in the row of their kind (kinds in dispenser.cpp, one table):
//
//   kind              record              target tag     glide   drop fade-in  drops boy/girl  next
//   target offered       after the last drop ShampooCleaning   _shampoo            "ShampooDrop"
//   0.2 s   0.4 s         7 / 8           hint, area                bar, hand and tap area shown
//   AntiliceCleaning  _antilice_Shampoo   "ShampooDrop"  0.2 s   0.4 s         7 / 8 hint, area as
//   shampoo, the tap area's bar
//                                                                                                                        re-armed, panels 0 and 1 "firstMove"
//   CreamScript       _cream (boy only)   "Cream"        0.5 s   0.55 s        5 object, area, hint
//   every dab's area on, the brush comes in
//
// The drop fades in after 0.05 s. The dispenser's drag component is off from the contact
// until the drop has faded in, so one dispense never starts before the last one ends.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/contact.h"

namespace eng {
class TweenPreset;
}

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;
class MyDragScript;
class TapToPlay;

struct DispenserKind;

class Dispenser : public eng::Component {
  public:
    eng::Ref<Customer_Manager> cm;
    eng::Ref<eng::TweenPreset> cap_Anim;   // the cap; its preset "Push" presses it
    eng::Ref<eng::TweenPreset> drop_Anim;  // the stream, shown on each dispense
    eng::Ref<MyDragScript> _drag;          // the tool's own, looked up at start
    int dropIndex = 0;                     // the current target in the manager's record

    void Start() override;
    void OnTriggerEnter2D(const eng::Contact& c) override;
    void check(eng::SceneCheck& check) const override;

  protected:
    virtual const DispenserKind& kind() const = 0;
    virtual const eng::Ref<Girl_Customer_Manager>& girl() const;
    // The tap area whose bar starts afresh after the last drop (the anti-lice bottle's).
    virtual TapToPlay* tapAreaToRearm() const { return nullptr; }

  private:
    template <class M>
    void dispense(M& m, eng::GameObject& target);
    template <class M>
    void dropped(M& m);
    template <class M>
    void lastDrop(M& m);
    void arrived(eng::GameObject& target);

    // The last drop is made and the dispenser sent away: contacts no longer dispense (the
    // cream tube flies home over the dabs it has just opened for the brush).
    bool done_ = false;
};

class ShampooCleaning : public Dispenser {
  public:
    ENG_COMPONENT(ShampooCleaning)
    eng::Ref<Girl_Customer_Manager> gcm;

  protected:
    const DispenserKind& kind() const override;
    const eng::Ref<Girl_Customer_Manager>& girl() const override { return gcm; }
};

class AntiliceCleaning : public Dispenser {
  public:
    ENG_COMPONENT(AntiliceCleaning)
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<TapToPlay> ttp;  // the tap area that follows the anti-lice drops

  protected:
    const DispenserKind& kind() const override;
    const eng::Ref<Girl_Customer_Manager>& girl() const override { return gcm; }
    TapToPlay* tapAreaToRearm() const override { return ttp.get(); }
};

class CreamScript : public Dispenser {
  public:
    ENG_COMPONENT(CreamScript)

  protected:
    const DispenserKind& kind() const override;
};

}  // namespace game

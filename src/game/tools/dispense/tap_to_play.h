// Tap-and-hold: after the shampoo or anti-lice drops the player presses and holds the tap
// area to work the liquid in. The progress bar (8 s of holding in total) and the rubbing
// animation advance only while the area is held; the end of the hand's rubbing animation
// (HandAnimComplete.AnimComplete, an animation event) finishes the task.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

class TapToPlay : public eng::Component {
  public:
    ENG_COMPONENT(TapToPlay)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<eng::Animator> shampoo_Layer_Anim;  // runs only while held
    eng::Ref<eng::Text> tapAndHoldTxt;           // hidden while held
    eng::UiEvent<> MouseDown;
    eng::UiEvent<> MouseUp;
    bool isfirst = true;  // the bar's fill tween has not been started yet

    bool handlesPointer() const override { return true; }
    void OnPointerDown(const eng::PointerEventData&) override;
    void OnPointerUp(const eng::PointerEventData&) override;
    void check(eng::SceneCheck& check) const override;
};

class TapToPlayAntilice : public eng::Component {
  public:
    ENG_COMPONENT(TapToPlayAntilice)
    eng::Ref<eng::Animator> antilice_Shampoo_Layer_Anim;
    eng::UiEvent<> MouseDown;
    eng::UiEvent<> MouseUp;

    bool handlesPointer() const override { return true; }
    void OnPointerDown(const eng::PointerEventData&) override;
    void OnPointerUp(const eng::PointerEventData&) override;
    void check(eng::SceneCheck& check) const override;
};

// On the animated hand; its two operations are events of the rubbing animation.
class HandAnimComplete : public eng::Component {
  public:
    ENG_COMPONENT(HandAnimComplete)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<eng::Animator> shampoo_Layer_Anim;  // reset to its start when the task ends

    void Awake() override;
    void AnimComplete();
    void Shampoo_Sound();
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

// The contact-fade layers: pictures laid over the customer that fade away while the active
// tool rests on them (a cobweb, foam, a water drop, the dust layer, the girl's wet hair, a
// face-mask patch, a cream dab). All of them use the fade-or-resume step of contact_fade.h;
// when a fade completes the layer is counted in the manager's record for the tool, the
// progress bar grows, and the manager's handler decides what happens next.
//
// The members, side by side (a fade is linear; "tool sound i" is PlayToolSound(i, ...)):
//
//   member              layer tag   tool            on contact                  fade when done
//   WebClean            "Web"       any             hide hint, sound 0, fade    picture -> 0, 3 s
//   web_Cleaner.Index+1, WebRemove WashHair            "Foam"      "Shower"        fade picture ->
//   0, 3 s       bar +0.0286 boy / +0.0143 girl,
//                                                                                                       _shower.Index+1, FoamRemove
//   WaterClean          "WaterDrop" "Towel"         sound 2, fade               picture -> 0, 1 s
//   bar +0.1, _towel.Index+1, WaterClean
//                                   "Hair_Dryer"    fade (no sound)
//   DustClean           "Dust"      "Shower"        sound 1, water, 3 fades     hair[0]->0,
//   hair[1]->1, checkProgress[0..2];
//                                                                               layer->0, all 12 s
//                                                                               only the layer
//                                                                               calls FoamRemove
//                                   "Comb"          sound 4, one comb stroke    - ten strokes:
//                                   Comb_Complete "Hair_Dryer"    sound 3                     - -
//   HairDryScript       "Hair"      "Hair_Dryer"    sound 3, child 0 on, fade   after_Dry_Hair ->
//   1, 8s sound off (girl only, no call) RemoveMaskScript    "FaceMask"  any             the spray
//   takes over        child 0 -> 0, 5 s       _spray.Index+1, MaskRemove Shampoo_Bottel_Pos "Cream"
//   "Brush"         sound 4, fade               picture -> 0, 0.5 s     area off, _cream.Index+1,
//   CreamDrop
//
// Contact end pauses the layer's fade (the spray's patch excepted: once touched it is
// sprayed to the end on its own) and stops the tool sound it started.
//
// Each script sits on the layer's object (picture, tag, box trigger area) and serves the
// manager that its scene sets (served_manager.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/contact.h"

namespace eng {
class Picture;
class TweenPreset;
}  // namespace eng

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

class WebClean : public eng::Component {
  public:
    ENG_COMPONENT(WebClean)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    bool isFirst = true;

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void FadeWeb(eng::Picture& mask, eng::GameObject& obj);
    void check(eng::SceneCheck& check) const override;
};

class WashHair : public eng::Component {
  public:
    ENG_COMPONENT(WashHair)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    bool isFirst = true;

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void FadeShampooLayer(eng::Picture& mask, eng::GameObject& obj);
    void check(eng::SceneCheck& check) const override;
};

class WaterClean : public eng::Component {
  public:
    ENG_COMPONENT(WaterClean)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    bool isFirst = true;

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    // `col` (the touching area) is not used.
    void FadeWaterDrop(eng::Picture& mask, eng::GameObject& obj, const eng::Contact& col);
    void check(eng::SceneCheck& check) const override;
};

class DustClean : public eng::Component {
  public:
    ENG_COMPONENT(DustClean)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    bool isFirst = true;

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    // The shower's fades of the dust layer (and, for the boy, of his two hair pictures).
    void FadeShampooLayer(eng::Picture& mask, eng::GameObject& obj);
    // One comb stroke: each new contact with the comb is one stroke, however long.
    void HairComb();
    void check(eng::SceneCheck& check) const override;
};

class HairDryScript : public eng::Component {
  public:
    ENG_COMPONENT(HairDryScript)
    eng::Ref<Girl_Customer_Manager> gcm;
    bool isFirst = true;  // never set again: a later contact only resumes

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void FadeInDryHair();
    void check(eng::SceneCheck& check) const override;
};

class RemoveMaskScript : public eng::Component {
  public:
    ENG_COMPONENT(RemoveMaskScript)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    bool isFirst = true;
    eng::Ref<eng::TweenPreset> cap_Anim;   // the spray's cap: "Push" and "PushOut"
    eng::Ref<eng::TweenPreset> drop_Anim;  // the mist, shown while spraying
    eng::Ref<eng::GameObject> sb_Pos;      // where the spray stands while spraying

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void FadeMaskLayer(eng::Picture& mask, eng::GameObject& obj);
    void check(eng::SceneCheck& check) const override;

  private:
    void sprayEnd(eng::GameObject& obj);
};

class Shampoo_Bottel_Pos : public eng::Component {
  public:
    ENG_COMPONENT(Shampoo_Bottel_Pos)
    eng::Ref<Customer_Manager> cm;
    bool isFirst = true;
    eng::Ref<eng::GameObject> sb_Pos;  // where a dispenser stands while it drops onto this target

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact&) override {}
    void FadeWeb(eng::Picture& mask, eng::GameObject& obj);
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

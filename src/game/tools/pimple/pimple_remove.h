// Pimples and the razor cut.
//
// PimpleRemove sits on every pimple and serves three tools:
//  - the squeezer (tag "PimpleRemover") locks onto it (0.2 s to `tool_pos`, 0.2 s to
//    turn) and plays the squeeze animation, whose end event (OnAnimComplete) runs the
//    manager's Pimple_Exit;
//  - the cotton pad (tag "Cotton") wipes it while it rests there (1.5 s in total across
//    lifts), then the manager's Clean_Pimple runs;
//  - the laser (tag "Laser") locks onto it, shoots its beam, burns the pimple away and then
//    offers the next one itself; after the last one it ends the task.
// Children used: 1, 2 and 4 of the pimple (pictures), 2 of the laser (the beam).
//
// InjuryRemove sits on the cut (an object named "Injury"): the razor fades it in, the rash
// cream tube (tag "Injury") is applied by itself, and the cotton ("Cotton") wipes cut and
// cream away (3 s of contact in total), calling the manager's RashRemove after each wipe.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/contact.h"

namespace eng {
class Animator;
class Picture;
}  // namespace eng

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

class PimpleRemove : public eng::Component {
  public:
    ENG_COMPONENT(PimpleRemove)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<eng::Animator> _Anim;             // the squeeze animation
    eng::Ref<eng::GameObject> tool_pos;        // the squeezer's place (shows the squeeze)
    eng::Ref<eng::GameObject> laser_Tool_pos;  // the laser's place
    bool isFirst = true;                       // no cotton fade running or paused

    void Awake() override;
    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void Fade_Pimple(eng::Picture& mask1, eng::Picture& mask2, eng::Picture& mask3,
                     eng::GameObject& obj);

    // Bound to the squeeze animation.
    void OnAnimComplete();
    void Pimple_Insect_Sound();
    void Pimple_Laser_Sound();
    void check(eng::SceneCheck& check) const override;

  private:
    void squeeze(eng::GameObject& squeezer);
    void wipe();
    void burn(eng::GameObject& laser);
    template <class M>
    void burnt(M& m, eng::GameObject& laser, int task);
    int taskAtContact_ = -1;  // the task the squeeze or the wipe began in
};

class InjuryRemove : public eng::Component {
  public:
    ENG_COMPONENT(InjuryRemove)
    eng::Ref<Customer_Manager> cm;
    // Child 0: the cream on the nozzle; 1: a blob (preset "Scale"); 2: the spread cream.
    eng::Ref<eng::GameObject> rash_Cream_Pos;
    bool isFirst1 = true;  // the cut's fade-in
    bool isFirst2 = true;  // the cut's fade-out
    bool isFirst3 = true;  // the spread cream's fade-out

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void FadeInInjury(eng::Picture& mask, eng::GameObject& obj);
    void FadeOutInjury(eng::Picture& mask, eng::GameObject& obj);
    void FadeRashLayer(eng::Picture& mask, eng::GameObject& obj);
    eng::Routine RashCream();
    void check(eng::SceneCheck& check) const override;

  private:
    void applyTube(eng::GameObject& tube);
    eng::Picture* spreadCream() const;
};

}  // namespace game

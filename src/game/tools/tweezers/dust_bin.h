// The dustbins of the twig and dandruff tasks. The player drags a loaded copy of the
// tweezers (tag "Twizzer", the picked item as its second child) onto the bin's drop area;
// the bin takes it (0.3 s to `twizzer_Pos2`, 0.3 s to turn), opens its jaw, throws the item
// to `dust_Pos` (a jump of height 1.5 in 0.5 s) and, when it lands, brings the real tweezers
// back for the next item (DelayTime) or, after the seventh, slides out and ends the task:
// the twig task 2.2 s after the landing (Dustbin_Out_Delay), the dandruff task 1.76 s after
// it (Dandruff_Panel_Off). The third item to land brings up the pulsing skip button.
//
// DustBinScript (boy) and C3_DustBin (girl) are one mechanism, DustBin<M>; everything in
// which they differ is in the table BinSide (dust_bin.cpp):
//
//                          DustBinScript        C3_DustBin
//   manager                cm                   gcm
//   dandruff task value    5                    6
//   twig record            twizzer              _twizzer
//   after the seventh      the real tweezers    only the real tweezers go at once; the
//                          and the copy go      copy leaves with Dustbin_Out_Delay 1 s later
//
// Work that waits (the tweezers' return, the closing of the dandruff panel) carries the
// task it belongs to and is dropped once that task has been finished by other means (the
// rewarded skip): no twig reopens during the cobweb task, no task is finished twice.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/contact.h"

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

template <class M>
class DustBin : public eng::Component {
  public:
    eng::Ref<eng::GameObject> twizzer_Pos1;  // where the real tweezers are put back
    eng::Ref<eng::GameObject> twizzer_Pos2;  // where the copy is held above the bin
    eng::Ref<eng::GameObject> dust_Pos;      // where the item lands

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void check(eng::SceneCheck& check) const override;

    // The real tweezers back at twizzer_Pos1 and the next item offered (after 0.5 s).
    eng::Routine DelayTime(eng::Ref<eng::GameObject> copy);
    // After the last item: the copy leaves, and the twig task ends 2.2 s after the landing.
    eng::Routine Dustbin_Out_Delay(eng::Ref<eng::GameObject> copy);
    // The end of dandruff removal: panel off after `delay`, panel 1 back 0.03 s later, the
    // next task 0.03 s after that. Run by the manager (it outlives the panel).
    eng::Routine Dandruff_Panel_Off(float delay);

  protected:
    virtual M* manager() const = 0;

  private:
    void taken(eng::Ref<eng::GameObject> copy, bool dandruff);
    void landed(eng::Ref<eng::GameObject> copy, bool dandruff);
    void returned(eng::Ref<eng::GameObject> copy, bool dandruff);
    M* servedManager(std::string_view what) const;
};

class DustBinScript : public DustBin<Customer_Manager> {
  public:
    ENG_COMPONENT(DustBinScript)
    eng::Ref<Customer_Manager> cm;

  protected:
    Customer_Manager* manager() const override { return cm.get(); }
};

class C3_DustBin : public DustBin<Girl_Customer_Manager> {
  public:
    ENG_COMPONENT(C3_DustBin)
    eng::Ref<Girl_Customer_Manager> gcm;

  protected:
    Girl_Customer_Manager* manager() const override { return gcm.get(); }
};

}  // namespace game

// The task handlers and timed routines that the boy's and the girl's managers have alike,
// as a base of each manager (Customer_Manager and Girl_Customer_Manager): the tool scripts,
// scenes and buttons call them on the manager by these names.
//
// Each forwards to the shared step of the same task (handlers.h) on the manager's fields;
// the handlers where the two treatments differ are the managers' own. The manager's
// `kAdBreakWait` is its wait before the ad break.
//
// It also performs what both managers' rows do alike: the completion's opening and its row
// (finishTask) and the row steps both tables have (performSharedStep), through the lookups
// each manager words its own log lines with: `record`, `openItem`, `showIndicator`, `item`,
// `stepObject`, `stepField`, `itemIndex` and `panel` (the manager befriends this base).
//
// The members are instantiated once, in each manager's source file
// (manager_handlers_impl.h).
#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/treatment/skip/task_skip.h"

namespace game::treatment {

template <class M>
class ManagerHandlers {
  public:
    // The skip button: asks for a rewarded ad; the reward finishes the task in progress.
    void SkipCurrentTool();

    // Timed routines started by Next_Tool_Active: the ad break, then the zoom check.
    eng::Routine AdDelay();
    eng::Routine CharacterAnim();

    // The towel's hair drops come in one after another (after the shower).
    eng::Routine WaterDropAnim();
    // A second later the object is hidden.
    eng::Routine OffObject(eng::Ref<eng::GameObject> obj);
    // The dandruff button.
    void OnClickDandruff();
    // The hand hint over the dandruff button blinks.
    void HandAnim();
    eng::Routine handAnim();
    void Comb_Complete();
    // After a squeeze animation; the caller runs the routine.
    eng::Routine Pimple_Exit();
    // After a pimple was cleaned with the cotton; the caller runs the routine.
    eng::Routine Clean_Pimple();
    // A face mask patch has faded.
    void MaskRemove(eng::GameObject& obj);
    // The face drops come in one after another (after the face mask).
    eng::Routine WaterDropAnim2();

  protected:
    // Next_Tool_Active: the celebration of `finishedTask`, then its row (none: nothing
    // more), then isSkip cleared. Whether there was a row.
    template <class RowT>
    bool finishTask(std::string_view finishedTask, const RowT* row);
    // A row step both tables have; false for the manager's own steps.
    template <class StepT>
    bool performSharedStep(const StepT& step);

  private:
    M& self() { return static_cast<M&>(*this); }
};

}  // namespace game::treatment

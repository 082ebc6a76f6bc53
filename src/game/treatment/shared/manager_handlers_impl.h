// The members of ManagerHandlers, included by each manager's source file, which
// instantiates them for its manager.
#pragma once

#include <utility>

#include "game/treatment/shared/handlers.h"
#include "game/treatment/shared/manager_handlers.h"
#include "game/treatment/shared/transition_rows.h"

namespace game::treatment {

template <class M>
void ManagerHandlers<M>::SkipCurrentTool() {
    // The namespace qualifier is needed: inside this member the bare name would find the member
    // itself, not the free function.
    game::SkipCurrentTool(self());
}

// Not a coroutine itself: it hands back the routine made by adBreak, with the wait taken from the
// manager's own constant.
template <class M>
eng::Routine ManagerHandlers<M>::AdDelay() {
    return adBreak(self(), M::kAdBreakWait);
}

template <class M>
eng::Routine ManagerHandlers<M>::CharacterAnim() {
    return zoomCheck(self());
}

template <class M>
eng::Routine ManagerHandlers<M>::WaterDropAnim() {
    // The list is passed by reference and read again after each wait, so it has to stay alive with
    // the manager. The name is a literal and outlives the routine.
    return revealDrops(self(), self()._towel.removeable_Items, "_towel.removeable_Items");
}

template <class M>
eng::Routine ManagerHandlers<M>::OffObject(eng::Ref<eng::GameObject> obj) {
    return hideLater(std::move(obj));
}

template <class M>
void ManagerHandlers<M>::OnClickDandruff() {
    openDandruffPanel(self());
}

template <class M>
void ManagerHandlers<M>::HandAnim() {
    self().StartCoroutine(handAnim(), "handAnim");
}

template <class M>
eng::Routine ManagerHandlers<M>::handAnim() {
    return blinkHand(self(), self().dandruff_Ind, self().hand_Sprite);
}

template <class M>
void ManagerHandlers<M>::Comb_Complete() {
    combComplete(self());
}

// Counts squeezes in _pimple_Remover.Index and sets it back to 0 after the last one. Clean_Pimple
// then counts the cleanings in the same field, so it relies on that reset.
template <class M>
eng::Routine ManagerHandlers<M>::Pimple_Exit() {
    return squeezeEnded(eng::Ref<M>(&self()));
}

template <class M>
eng::Routine ManagerHandlers<M>::Clean_Pimple() {
    return pimpleCleaned(eng::Ref<M>(&self()));
}

template <class M>
void ManagerHandlers<M>::MaskRemove(eng::GameObject& obj) {
    maskPatchRemoved(self(), obj);
}

// maskPatchRemoved clears cleaning[1] before it starts this routine, so wiping these drops is
// counted against the face total and not the hair's.
template <class M>
eng::Routine ManagerHandlers<M>::WaterDropAnim2() {
    return revealDrops(self(), self().water_Drop, "water_Drop");
}

// The order matters: the celebration reads isSkip to decide on the ad break, so the flag is
// cleared only at the end. A null row still celebrates and clears the flag, but returns false.
template <class M>
template <class RowT>
bool ManagerHandlers<M>::finishTask(std::string_view finishedTask, const RowT* row) {
    M& m = self();
    celebrateCompletion(m, finishedTask);
    if (row)
        performRow(
            m, *row, [&m](const auto& step) { m.perform(step); },
            [&m](auto tool) { m.activateTool(tool); });
    m.isSkip = false;
    return row != nullptr;
}

// Works for either manager's step type, as the operation names are looked up in the step's own
// enumeration. True means the step belongs here, even if its record or object was absent and
// nothing was done.
template <class M>
template <class StepT>
bool ManagerHandlers<M>::performSharedStep(const StepT& step) {
    using Op = decltype(step.op);
    M& m = self();
    auto* rec = m.record(step.record);
    const auto recName = m.recordName(step.record);
    // Calls fn with each item index in order, and not at all when the record is null. The size is
    // read again on every pass.
    auto each = [&](auto&& fn) {
        if (rec)
            for (int i = 0; i < static_cast<int>(rec->removeable_Items.size()); ++i) fn(i);
    };
    switch (step.op) {
        case Op::OpenItem:
            if (rec) m.openItem(*rec, m.itemIndex(step, *rec), recName);
            return true;
        case Op::ShowIndicator:
            if (rec) m.showIndicator(*rec, m.itemIndex(step, *rec), recName);
            return true;
        case Op::OpenAllItems:
            each([&](int i) { m.openItem(*rec, i, recName); });
            return true;
        case Op::ActivateAllItems:
            each([&](int i) { setActive(m.item(*rec, i, recName), true); });
            return true;
        // Item 0 is opened inside the loop, after each activation: an empty list opens nothing,
        // and three items open it three times.
        case Op::ActivateEachOpenFirst:
            each([&](int i) {
                setActive(m.item(*rec, i, recName), true);
                m.openItem(*rec, 0, recName);
            });
            return true;
        case Op::EnableBox:
            // The null check must come first, because stepField is given the dereferenced object.
            if (auto* obj = m.stepObject(step.object))
                setBox(m, obj, true, m.stepField(step.object, *obj));
            return true;
        case Op::SetAnimbool:
            if (auto* obj = m.stepObject(step.object))
                setAnimbool(m, obj, m.stepField(step.object, *obj));
            return true;
        case Op::Activate:
            setActive(m.stepObject(step.object), true);
            return true;
        case Op::Deactivate:
            setActive(m.stepObject(step.object), false);
            return true;
        case Op::RestartPreset:
            restartPreset(m.stepObject(step.object), step.preset);
            return true;
        // From here to ClearCleaning0 the steps work on the manager's own fields or panels and
        // ignore the record.
        case Op::EnableLiceBoxes:
            setBoxes(m, m.lices, true, "lices");
            return true;
        case Op::OpenWaterDrops:
            openEach(m, m.water_Drop, "water_Drop");
            return true;
        case Op::ActivatePanel:
            setActive(m.panel(step.number), true);
            return true;
        case Op::PanelPreset:
            restartPreset(m.panel(step.number), step.preset);
            return true;
        case Op::FillZero:
            setFill(m, m.fillbar, 0);
            return true;
        case Op::DisableShampooAnim:
            if (auto* anim = need(m, m.shampooAnim, "shampooAnim")) anim->setEnabled(false);
            return true;
        case Op::ClearCleaning0:
            m.cleaning[0] = false;
            return true;
        // False leaves the step to the caller, so an operation added to the switch above must
        // return true.
        default:
            return false;
    }
}

}  // namespace game::treatment

// The members of ManagerHandlers, included by each manager's source file, which
// instantiates them for its manager.
#pragma once

#include <utility>

#include "game/treatment/shared/handlers.h"
#include "game/treatment/shared/manager_handlers.h"

namespace game::treatment {

template <class M>
void ManagerHandlers<M>::SkipCurrentTool() {
    game::SkipCurrentTool(self());
}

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

template <class M>
eng::Routine ManagerHandlers<M>::WaterDropAnim2() {
    return revealDrops(self(), self().water_Drop, "water_Drop");
}

}  // namespace game::treatment

/*
 * Counts the seconds without a touch and moves one HandIndicator to the object to be used next.
 * Each frame Update first handles a touch, then asks wanted for the target, drops a hand that
 * points at something else, and calls show once the wait is long enough. The indicator's own
 * OnEnable starts the animation.
 */
#include "game/ui/idle_hand.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/tools/my_drag_script.h"
#include "game/ui/hand_indicator.h"

namespace game {

void IdleHand::Update() {
    auto* h = hand.get();
    if (!h) return;
    if (touched()) {
        idle_ = 0;
        hide();
        return;
    }
    bool isTool = false;
    const eng::GameObject* what = wanted(isTool);
    // Only the addresses are compared, so a target that is no longer wanted, or that gives way to
    // an earlier one in the lists, ends the showing and the full wait runs again.
    if (shown_ && shown_ != what) {
        idle_ = 0;
        hide();
    }
    idle_ += eng::ticksToSeconds(world().time().delta());
    if (!shown_ && what && idle_ >= idleSeconds) show(*what, isTool);
}

bool IdleHand::touched() const {
    const auto& input = world().system<eng::InputSystem>();
    return input.getMouseButton(0) || input.touchCount() > 0;
}

const eng::GameObject* IdleHand::wanted(bool& isTool) const {
    for (const auto& t : tools) {
        const MyDragScript* d = t.get();
        if (d && d->isActiveAndEnabled() && d->Animbool && !d->offDraf) {
            isTool = true;
            return &d->gameObject();
        }
    }
    for (const auto& t : taps) {
        const eng::GameObject* o = t.get();
        if (o && o->activeInHierarchy()) {
            isTool = false;
            return o;
        }
    }
    return nullptr;
}

void IdleHand::show(const eng::GameObject& what, bool isTool) {
    auto* h = hand.get();
    eng::GameObject* to = goal.get();
    for (const auto& m : marks)
        if (auto* o = m.get(); o && o->activeInHierarchy()) {
            to = o;
            break;
        }
    if (!h) return;
    if (isTool && !to) {
        log().write("IdleHand: goal is missing, skipped");
        return;
    }
    eng::GameObject& obj = h->gameObject();
    // Position, isMove and pos are written before SetActive(true), because the indicator's
    // OnEnable picks travel or tapping from them at once.
    obj.transform().setPosition(what.transform().position());
    h->isMove = isTool;
    h->pos = to;
    shown_ = &what;
    obj.SetActive(true);
    // Shown again after it was hidden: the animation starts afresh.
    if (!h->enabled()) h->setEnabled(true);
}

void IdleHand::hide() {
    if (!shown_) return;
    shown_ = nullptr;
    if (auto* h = hand.get()) h->gameObject().SetActive(false);
}

void IdleHand::check(eng::SceneCheck& check) const {
    check.require("hand", hand);
    check.require("goal", goal);
}

}  // namespace game

/*
 * Runs one of two endless animations on the hand, chosen by isMove when the component is enabled:
 * a tween sequence or the Tap routine. HandAnim starts it and keeps its handle or id, which
 * OnDisable uses to stop it; a change of isMove or pos therefore takes effect at the next
 * HandAnim.
 */
#include "game/ui/hand_indicator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"

namespace game {

namespace {
constexpr float kTravelSeconds = 1.0f;
constexpr double kRestSeconds = 1.0;
constexpr double kPressSeconds = 0.5;
}  // namespace

void HandIndicator::OnEnable() {
    HandAnim();
}

void HandIndicator::HandAnim() {
    if (!isHand) return;
    auto* hand = Hand.get();
    if (!hand) {
        log().write("HandIndicator: Hand is missing, skipped");
        return;
    }
    if (isMove) {
        auto* to = pos.get();
        if (!to) {
            log().write("HandIndicator: pos is missing, skipped");
            return;
        }
        // HandAnim may be called again while a travel runs; without this stop two sequences would
        // move the same hand.
        move_anim.stop();
        auto& tweens = world().system<eng::TweenSystem>();
        auto travel = tweens.move(hand->gameObject(), to->transform().position(), kTravelSeconds)
                          .setEase(eng::Ease::Linear);
        move_anim = tweens.sequence();
        move_anim.appendInterval(Delay).append(travel).setLoopPingPong(-1);
        return;
    }
    if (hand_Sp.size() < 2) {
        log().write("HandIndicator: hand_Sp needs two sprites, skipped");
        return;
    }
    if (tappingOn_) StopCoroutine(tapping_);
    tapping_ = StartCoroutine(Tap(), "HandIndicator.Tap");
    tappingOn_ = true;
}

eng::Routine HandIndicator::Tap() {
    for (;;) {
        auto* hand = Hand.get();
        if (!hand) co_return;
        // The picture itself is the state: anything other than hand_Sp[0] counts as pressed and
        // returns to rest after 0.5 s.
        if (hand->sprite == hand_Sp[0]) {
            co_await eng::WaitForSeconds{kRestSeconds};
            // Fetched again after the wait, as the picture may be gone by then.
            if (auto* h = Hand.get()) h->sprite = hand_Sp[1];
        } else {
            co_await eng::WaitForSeconds{kPressSeconds};
            if (auto* h = Hand.get()) h->sprite = hand_Sp[0];
        }
    }
}

void HandIndicator::OnDisable() {
    if (!isHand) return;
    move_anim.stop();
    move_anim = {};
    if (tappingOn_) StopCoroutine(tapping_);
    tappingOn_ = false;
}

void HandIndicator::check(eng::SceneCheck& check) const {
    if (!isHand) return;
    check.require("Hand", Hand);
    if (isMove) check.require("pos", pos);
}

}  // namespace game

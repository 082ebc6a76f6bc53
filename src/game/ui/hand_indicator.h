// A pointing hand that shows the player what to touch or drag.
//
// While enabled (and `isHand` is set) the hand either travels or taps:
//   - travelling (`isMove`): a back-and-forth sequence, looping forever, waits `Delay`
//     seconds and moves `Hand` to the world position of `pos` over 1 s (linear), then back;
//   - tapping: a routine that restarts itself: when `Hand` shows `hand_Sp[0]` it waits 1 s and
//     shows `hand_Sp[1]`, otherwise it waits 0.5 s and shows `hand_Sp[0]` (1 s rest, 0.5 s
//     press).
// Disabling it stops and discards the travel, or stops the tapping; enabling it again starts
// afresh, so one animation at most runs. A missing hand, travel target or sprite is logged
// and that animation is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween_system.h"

namespace eng {
class Picture;
}

namespace game {

class HandIndicator : public eng::Component {
  public:
    ENG_COMPONENT(HandIndicator)
    bool isHand = true;                // the indicator animates at all
    eng::Ref<eng::Picture> Hand;       // the hand picture
    std::vector<std::string> hand_Sp;  // 0 the hand at rest, 1 the hand pressing
    bool isMove = false;               // true: the hand travels; false: it taps in place
    eng::Ref<eng::GameObject> pos;     // where a travelling hand goes
    float Delay = 1.0f;                // pause before each travel, seconds
    eng::TweenHandle move_anim;        // the running travel

    // Starts the animation (called when the component is enabled).
    void HandAnim();

    void OnEnable() override;
    void OnDisable() override;
    void check(eng::SceneCheck& check) const override;

  private:
    eng::Routine Tap();
    eng::RoutineId tapping_{};
    bool tappingOn_ = false;
};

}  // namespace game

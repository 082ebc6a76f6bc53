// Shows a lost player what to do next: after `idleSeconds` without a touch, the pointing hand
// (a HandIndicator on its own object, built hidden) appears on the tool the current task
// waits for, the first of `tools` that is active, enabled, pulsing (`Animbool`) and not
// being sent away, and travels from it to the first shown of `marks` (the rings over the items
// the task waits for), else to `goal`, and back, showing the drag. With no such
// tool the first active of `taps` (a button, the tap-and-hold area) gets a tapping hand.
// Any touch hides the hand and starts the wait again; so does the tool or button it shows
// going away.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class HandIndicator;
class MyDragScript;

class IdleHand : public eng::Component {
  public:
    ENG_COMPONENT(IdleHand)
    eng::Ref<HandIndicator> hand;               // required; its object is shown and hidden
    std::vector<eng::Ref<MyDragScript>> tools;  // the level's tools, in the order they are tried
    std::vector<eng::Ref<eng::GameObject>> taps;
    std::vector<eng::Ref<eng::GameObject>> marks;  // where a travelling hand goes when shown
    eng::Ref<eng::GameObject> goal;                // where it goes when no mark is shown (required)
    float idleSeconds = 4.0f;

    void Update() override;
    void check(eng::SceneCheck& check) const override;

    // The object the hand shows now (nullptr while hidden).
    const eng::GameObject* showing() const { return shown_; }

  private:
    bool touched() const;
    // What the hand should show now, and whether it is a tool to drag.
    const eng::GameObject* wanted(bool& isTool) const;
    void show(const eng::GameObject& what, bool isTool);
    void hide();

    double idle_ = 0;
    const eng::GameObject* shown_ = nullptr;
};

}  // namespace game

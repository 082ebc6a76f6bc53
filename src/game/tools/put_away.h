// A shelf tool whose work is done leaves the shelf: once its send-away has taken it back to
// its rest place (its drag component disabled by the send-away) it fades out and stops
// catching the finger, so the shelf shows only the tools still to come or in use. Should
// the treatment make it active again (its drag component enabled), it fades back in. Sits on
// the tool, next to its drag component and canvas group.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"

namespace eng {
class CanvasGroup;
}

namespace game {

class MyDragScript;

class PutAway : public eng::Component {
  public:
    ENG_COMPONENT(PutAway)
    eng::Ref<MyDragScript> drag;       // required
    eng::Ref<eng::CanvasGroup> group;  // required: faded, and its hits switched
    float seconds = 0.3f;

    void Update() override;
    void check(eng::SceneCheck& check) const override;

    bool away() const { return away_; }

  private:
    bool away_ = false;
    eng::TweenHandle fade_;
};

}  // namespace game

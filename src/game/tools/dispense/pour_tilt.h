// A dispenser pours upside down, so it never hides the drop it makes: from the moment it
// takes the tool out of the player's hand (its drag component disabled while it still holds
// the pose of that pick-up) the tool turns over its nozzle, body up, and the stream, turned
// with it, still falls downwards onto the drop. It stays so, waiting at its stand, until the
// player picks it up again (upright in the hand, and upright wherever it is let go) or it is
// sent away. Sits on the dispenser, next to its drag component.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"

namespace game {

class MyDragScript;

class PourTilt : public eng::Component {
  public:
    ENG_COMPONENT(PourTilt)
    eng::Ref<MyDragScript> drag;       // required
    eng::Ref<eng::GameObject> stream;  // turned back so it falls downwards (may be empty)
    float degrees = 180.0f;
    float seconds = 0.15f;

    void Start() override;  // listens to the drag's press
    void Update() override;
    void check(eng::SceneCheck& check) const override;

    bool tilted() const { return tilted_; }

  private:
    void turn(bool over);
    bool tilted_ = false;
    eng::TweenHandle turn_;
};

}  // namespace game

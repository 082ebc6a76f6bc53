// Keeps a standing object out of the way of others that come to its place: while any of
// `others` (active) lies within `radius` (world units) of the object's home, the object slides
// by `aside` (local offset) over `seconds`, and back home once they have gone. Home is where
// the object stands when this starts. The girl's mask pot steps aside so for the bins.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"

namespace game {

class StepAside : public eng::Component {
  public:
    ENG_COMPONENT(StepAside)
    std::vector<eng::Ref<eng::GameObject>> others;
    float radius = 3.0f;
    eng::Vec2 aside{0, -560};
    float seconds = 0.35f;

    void Start() override;
    void Update() override;

    bool isAside() const { return aside_; }

  private:
    bool blocked() const;
    eng::Vec3 home_{};       // local
    eng::Vec3 homeWorld_{};  // where the others are measured from
    bool aside_ = false;
    eng::TweenHandle move_;
};

}  // namespace game

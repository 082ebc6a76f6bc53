// Two small helpers the screens attach: SafeArea fits its own rectangle into the device's
// safe area once, as it is created (anchors as fractions of the screen); ButtonClick gives a
// button the standard click (one-shot 1).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace game {

class SafeArea : public eng::Component {
  public:
    ENG_COMPONENT(SafeArea)
    eng::ScreenRect safe;
    eng::Vec2 minAnchor;
    eng::Vec2 maxAnchor;

    void Awake() override;
};

class ButtonClick : public eng::Component {
  public:
    ENG_COMPONENT(ButtonClick)
    void OnClick();
};

}  // namespace game

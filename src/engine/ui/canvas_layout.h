// Lays the root canvases out for the screen at the very start of each frame, before any
// component's Start, so whatever measures a canvas in Start (a scratch surface's size, say)
// sees the size it will be drawn at.
#pragma once

#include "engine/core/system.h"

namespace eng {

class CanvasLayoutSystem : public System {
  public:
    explicit CanvasLayoutSystem(World&) {}
    FramePhase phase() const override { return FramePhase::Layout; }
    void step(World& world) override;
};

}  // namespace eng

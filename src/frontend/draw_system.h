// The Draw phase of the frame: hands the world to whatever draws it (the display).
#pragma once

#include <functional>

#include "engine/core/system.h"

namespace frontend {

class DrawSystem : public eng::System {
  public:
    explicit DrawSystem(eng::World&) {}
    eng::FramePhase phase() const override { return eng::FramePhase::Draw; }
    void step(eng::World& world) override {
        if (draw) draw(world);
    }
    std::function<void(eng::World&)> draw;
};

}  // namespace frontend

// The progress bar's highest fill, kept for whoever reads it: a task that empties its bar in
// the same frame as its last step never shows that fill for a whole frame, so a reader that
// looks between frames would miss it. Every setting of the bar notes the fill it replaces.
#pragma once

#include <algorithm>
#include <utility>

#include "engine/core/system.h"

namespace game {

class BarHigh : public eng::System {
  public:
    explicit BarHigh(eng::World&) {}
    eng::FramePhase phase() const override { return eng::FramePhase::EndOfFrame; }
    void step(eng::World&) override {}

    // The bar is about to be set while it holds `fill`.
    void note(float fill) { high_ = std::max(high_, fill); }
    // The highest fill noted since the last take.
    float take() { return std::exchange(high_, 0.0f); }

  private:
    float high_ = 0;
};

}  // namespace game

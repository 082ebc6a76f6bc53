// The progress bar's "done!" moment. The treatment resets and hides its bar at fixed
// moments, often as its task ends, so nobody would see it full: this shows a full bar of its
// own (`full`, built hidden over the bar) with a small sparkle for `seconds` whenever the task
// changes while the bar is shown or was shown up to `lateness` seconds before.
//
// `task` reads the treatment's current task (any number that changes when a task ends).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class ParticleSystem;
class TweenPreset;
}  // namespace eng

namespace game {

class BarDone : public eng::Component {
  public:
    ENG_COMPONENT(BarDone)
    eng::Ref<eng::GameObject> bar;          // the treatment's bar (required)
    eng::Ref<eng::GameObject> full;         // the full bar shown for the moment (required)
    eng::Ref<eng::TweenPreset> pop;         // restarted as it shows (may be empty)
    eng::Ref<eng::ParticleSystem> sparkle;  // played as it shows (may be empty)
    std::function<int()> task;              // required
    float seconds = 1.4f;
    float lateness = 0.6f;

    void Update() override;
    void check(eng::SceneCheck& check) const override;

    bool celebrating() const { return celebrating_; }

  private:
    void celebrate(double now);

    bool tracking_ = false;  // the bar has been seen during `barTask_`
    int barTask_ = 0;
    double seenAt_ = 0;
    bool celebrating_ = false;
    double until_ = 0;
};

}  // namespace game

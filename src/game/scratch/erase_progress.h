// The erased fraction of a scratch surface: reported each frame in which something was drawn,
// until the surface is fully erased (Erase) or fully shown (Restore).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/scratch/scratch_types.h"

namespace game {

class ScratchCard;

// Listeners of a progress value; a listener's owner that is gone is skipped.
class ProgressEvent {
  public:
    void subscribe(const eng::Component& owner, std::function<void(float)> fn);
    void raise(float value);

  private:
    struct Listener {
        eng::LifeWatch owner;
        std::function<void(float)> fn;
    };
    std::vector<Listener> listeners_;
};

class EraseProgress : public eng::Component {
  public:
    ENG_COMPONENT(EraseProgress)

    eng::Ref<ScratchCard> Card;
    ProgressEvent OnProgress;
    ProgressEvent OnCompleted;

    // The last computed progress (a multiple of 1/255).
    float GetProgress() const { return currentProgress; }
    // Reports again after a completion.
    void ResetProgress() { isCompleted = false; }
    bool completed() const { return isCompleted; }

    void Update() override;

  private:
    std::optional<ScratchMode> lastMode_;
    std::uint64_t seenDraws_ = 0;
    float currentProgress = 0;
    bool isCompleted = false;
    bool missingLogged_ = false;
};

}  // namespace game

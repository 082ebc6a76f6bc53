#include "game/scratch/erase_progress.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/scratch/scratch_card.h"

namespace game {

void ProgressEvent::subscribe(const eng::Component& owner, std::function<void(float)> fn) {
    listeners_.push_back({owner.lifeWatch(), std::move(fn)});
}

void ProgressEvent::raise(float value) {
    // A listener may subscribe others while it runs: walk by index over a stable count.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (listeners_[i].owner.expired()) continue;
        auto fn = listeners_[i].fn;
        fn(value);
    }
}

void EraseProgress::Update() {
    ScratchCard* card = Card.get();
    if (!card) {
        if (!missingLogged_) log().write("EraseProgress: no Card on " + gameObject().path());
        missingLogged_ = true;
        return;
    }
    // The card's frame first, so that this frame's stamps count whatever the update order.
    card->processFrame();
    if (lastMode_ != card->Mode()) {
        lastMode_ = card->Mode();
        isCompleted = false;
    }
    const std::uint64_t draws = card->drawSerial();
    const bool drawn = draws != seenDraws_;
    seenDraws_ = draws;
    if (!drawn || isCompleted || !card->RenderTexture()) return;
    currentProgress = card->RenderTexture()->progress();
    OnProgress.raise(currentProgress);
    const ScratchMode mode = card->Mode();
    if ((mode == ScratchMode::Erase && currentProgress == 1.0f) ||
        (mode == ScratchMode::Restore && currentProgress == 0.0f)) {
        OnCompleted.raise(currentProgress);
        isCompleted = true;
    }
}

}  // namespace game

#include "game/scratch/scratch_demo_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card.h"

namespace game {

void ScratchDemoUI::Start() {
    // The tool registers this watcher when the drag component exists (see MyDragScript).
    if (auto* progress = EraseProgress.get())
        progress->OnProgress.subscribe(*this, [this](float p) { OnEraseProgress(p); });
    else
        log().write("ScratchDemoUI: no EraseProgress on " + gameObject().path());
    OnDropdown(SelectMode);
}

void ScratchDemoUI::OnDropdown(ScratchMode id) {
    SelectMode = id;
    if (ScratchCard* card = Card.get())
        card->setMode(id);
    else
        log().write("ScratchDemoUI: no Card on " + gameObject().path());
    Invoke("wait", 0.001, [this] { wait(); });
}

void ScratchDemoUI::ResetInput() {
    if (ScratchCard* card = Card.get()) card->canReset = true;
}

void ScratchDemoUI::wait() {
    ScratchCard* card = Card.get();
    if (!card) {
        log().write("ScratchDemoUI: no Card on " + gameObject().path());
        return;
    }
    if (SelectMode == ScratchMode::Restore) {
        card->BrushScale = {1, 1};
        card->FillInstantly();
    } else {
        card->ClearInstantly();
    }
}

void ScratchDemoUI::OnEraseProgress(float progress) {
    if (isfirst) {
        isfirst = false;
        return;
    }
    if (completed_) return;
    ScratchCard* card = Card.get();
    if (!card) {
        log().write("ScratchDemoUI: no Card on " + gameObject().path());
        return;
    }
    const ScratchMode mode = card->Mode();
    if (mode == ScratchMode::Erase) {
        if (progress < ProgressEndValue) return;
        card->FillInstantly();
    } else {
        if (progress > ProgressEndValue2) return;
        card->ClearInstantly();
    }
    completed_ = true;
    completeTask(mode);
}

void ScratchDemoUI::completeTask(ScratchMode) {
    // Neither treatment manager in this scene: completion only snaps the surface.
}

}  // namespace game

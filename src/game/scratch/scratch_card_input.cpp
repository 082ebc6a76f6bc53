/*
 * Turns the pointer state of a frame into per-slot samples, and those samples into stamp
 * callbacks. Update runs each pointer through press, Sample and release; Scratch then walks the
 * slots that are still scratching and asks for a hole or a line. The mouse is read only when no
 * touch is reported.
 */
#include "game/scratch/scratch_card_input.h"

#include "engine/core/log.h"

namespace game {

void ScratchCardInput::Update(const ScratchPointerSource* pointer, bool inputEnabled, bool reset,
                              eng::Log& log) {
    if (!inputEnabled) return;
    if (reset) {
        log.write("isReset");
        eraseStartPositions.fill({});
        eraseEndPositions.fill({});
    }
    if (!pointer) return;
    if (pointer->touchSupported() && pointer->touchCount() > 0) {
        for (int i = 0; i < pointer->touchCount(); ++i) {
            const ScratchTouch t = pointer->touch(i);
            const int slot = t.fingerId + 1;
            // Finger 0 takes slot 1 and finger 8 takes slot 9, the last one; finger 9 would index
            // past the arrays.
            if (slot < 1 || slot >= MaxTouchCount) continue;
            switch (t.phase) {
                case ScratchTouchPhase::Began:
                    press(slot);
                    break;
                case ScratchTouchPhase::Moved:
                case ScratchTouchPhase::Stationary:
                    Sample(slot, t.position);
                    break;
                case ScratchTouchPhase::Ended:
                case ScratchTouchPhase::Canceled:
                    release(slot);
                    break;
            }
        }
        return;
    }
    if (pointer->mousePressed()) press(0);
    // Sampling follows press, so the press frame already supplies the first point of the new pair.
    if (pointer->mouseHeld() || pointer->mousePressed()) Sample(0, pointer->mousePosition());
    if (pointer->mouseReleased()) release(0);
}

void ScratchCardInput::press(int slot) {
    isScratching_[slot] = false;
    isStartPosition_[slot] = true;
}

void ScratchCardInput::Sample(int slot, eng::Vec2 screenPosition) {
    if (!valid(slot)) return;
    erasePosition_ = OnScratch ? OnScratch(screenPosition) : eng::Vec2{};
    if (isStartPosition_[slot]) {
        eraseEndPositions[slot] = eraseStartPositions[slot];
        eraseStartPositions[slot] = erasePosition_;
    } else {
        eraseEndPositions[slot] = erasePosition_;
    }
    isStartPosition_[slot] = !isStartPosition_[slot];
    // The first sample after a press collapses the pair onto itself. Otherwise its end would still
    // be the start left by the previous press, and a line would join the two strokes.
    if (!isScratching_[slot]) {
        eraseEndPositions[slot] = eraseStartPositions[slot];
        isScratching_[slot] = true;
    }
}

bool ScratchCardInput::IsScratching() const {
    for (bool s : isScratching_)
        if (s) return true;
    return false;
}

void ScratchCardInput::Scratch() {
    for (int slot = 0; slot < MaxTouchCount; ++slot) {
        if (!isScratching_[slot]) continue;
        if (OnScratchStart) OnScratchStart();
        const eng::Vec2 d = eraseEndPositions[slot] - eraseStartPositions[slot];
        // Compares the squared length, so points closer than 0.00001 image units count as one.
        if (d.x * d.x + d.y * d.y < 1e-10f) {
            if (OnScratchHole) OnScratchHole(erasePosition_);
        } else if (OnScratchLine) {
            OnScratchLine(eraseStartPositions[slot], eraseEndPositions[slot]);
        }
    }
}

}  // namespace game

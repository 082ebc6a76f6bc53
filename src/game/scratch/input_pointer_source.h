// The scratch surfaces' view of the engine's polled pointer state.
#pragma once

#include "game/scratch/scratch_card_input.h"

namespace eng {
class InputSystem;
}

namespace game {

class InputPointerSource : public ScratchPointerSource {
  public:
    explicit InputPointerSource(const eng::InputSystem& input) : input_(&input) {}
    bool touchSupported() const override;
    int touchCount() const override;
    ScratchTouch touch(int index) const override;
    bool mousePressed() const override;
    bool mouseHeld() const override;
    bool mouseReleased() const override;
    eng::Vec2 mousePosition() const override;

  private:
    const eng::InputSystem* input_;
};

// Lets every scratch surface of the world read the world's pointer input.
void connectScratchInput(eng::World& world);

}  // namespace game

/*
 * Lets the scratch surfaces read the engine's input through their own pointer interface. Queries
 * go straight to the input system and nothing is cached, so an answer reflects its state at the
 * time of the call.
 */
#include "game/scratch/input_pointer_source.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace game {

bool InputPointerSource::touchSupported() const {
    return input_->touchSupported();
}
int InputPointerSource::touchCount() const {
    return input_->touchCount();
}

// The phase is converted by its number, so a phase added or moved in one enumeration must change
// in the other as well.
ScratchTouch InputPointerSource::touch(int index) const {
    const eng::Touch t = input_->getTouch(index);
    // Both enumerations list the phases in the same order.
    return {t.fingerId, t.position, static_cast<ScratchTouchPhase>(t.phase)};
}

bool InputPointerSource::mousePressed() const {
    return input_->getMouseButtonDown(0);
}
bool InputPointerSource::mouseHeld() const {
    return input_->getMouseButton(0);
}
bool InputPointerSource::mouseReleased() const {
    return input_->getMouseButtonUp(0);
}
eng::Vec2 InputPointerSource::mousePosition() const {
    return input_->mousePosition();
}

void connectScratchInput(eng::World& world) {
    // The source holds a bare pointer to the world's input system, which must therefore outlive
    // it.
    world.system<ScratchPointer>().setSource(
        std::make_unique<InputPointerSource>(world.system<eng::InputSystem>()));
}

}  // namespace game

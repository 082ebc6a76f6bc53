#include "engine/ui/canvas_layout.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace eng {

// The input system owns the layout (it hit-tests through it); this runs it early.
void CanvasLayoutSystem::step(World& world) {
    world.system<InputSystem>().layout();
}

}  // namespace eng

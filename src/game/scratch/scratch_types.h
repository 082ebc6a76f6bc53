// The scratch surface's enumerations.
#pragma once

#include <cstdint>

namespace game {

// Erase: rubbing raises the mask towards 1 and hides the surface.
// Restore: rubbing lowers the mask towards 0 and shows the surface.
enum class ScratchMode : std::uint8_t { Erase = 0, Restore = 1 };

// The value divides the surface's image size to give the mask's size.
enum class Quality : std::uint8_t { High = 1, Medium = 2, Low = 4 };

// Which carrier shows the surface: a world sprite or an image in a canvas.
enum class ScratchCardRenderType : std::uint8_t { SpriteRenderer = 0, CanvasRenderer = 1 };

constexpr int qualityValue(Quality q) {
    return static_cast<int>(q);
}

}  // namespace game

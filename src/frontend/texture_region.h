// Where a picture's pixels lie in a texture (an atlas page, a scratch surface's texture).
#pragma once

#include <SDL.h>

namespace frontend {

// A picture's pixels in a texture: corners (u0, vTop) and (u1, vBottom), the whole picture's
// pixel size, and which part of the whole picture the corners hold (0..1, y up): a trimmed
// sprite holds only its visible part, drawn where it lies in the whole picture.
struct TextureRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0, vTop = 0, u1 = 1, vBottom = 1;
    int width = 0, height = 0;
    float partX0 = 0, partY0 = 0, partX1 = 1, partY1 = 1;

    // Sets the part: a kept w x h block at (offsetX, offsetY), top-down, in the whole picture
    // of width x height.
    void keepPart(int offsetX, int offsetY, int w, int h) {
        if (width <= 0 || height <= 0) return;
        const float fw = static_cast<float>(width), fh = static_cast<float>(height);
        partX0 = offsetX / fw;
        partX1 = (offsetX + w) / fw;
        partY0 = (fh - offsetY - h) / fh;
        partY1 = (fh - offsetY) / fh;
    }
};

}  // namespace frontend

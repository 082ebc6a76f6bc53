// Which part of a picture shows: the whole of it, or for a filled picture the part its fill
// method, origin and amount leave. Pure geometry in the picture's unit square (0..1, y up),
// so the renderer only maps the polygons to the screen and the texture.
//
// Horizontal fills grow from the left (origin 0) or the right (1); vertical ones from the
// bottom (0) or the top (1). Radial fills sweep clockwise: a quarter turn about a corner
// (origin 0..3: bottom-left, top-left, top-right, bottom-right), a half turn about an edge's
// middle (bottom, left, top, right), or a whole turn about the centre starting at the bottom,
// right, top or left. The amount is clamped to 0..1.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/picture.h"

namespace frontend {

// A part of the unit square; a trimmed sprite's texture holds only part of its picture.
struct UnitRect {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;

    bool whole() const { return x0 == 0 && y0 == 0 && x1 == 1 && y1 == 1; }
};

// How a picture fills (its `type`, `fillMethod`, `fillOrigin` and `fillAmount`).
struct FillSpec {
    eng::ImageType type = eng::ImageType::Simple;
    eng::FillMethod method = eng::FillMethod::Horizontal;
    int origin = 0;
    float amount = 1;
};

// The shown part of the picture inside `kept`, as polygons of three or more corners, each
// convex or (a radial fill over a whole picture) star-shaped about its first corner. Nothing
// when no part shows (amount 0, or `kept` empty).
std::vector<std::vector<eng::Vec2>> shownPolygons(const FillSpec& fill, const UnitRect& kept);

}  // namespace frontend

// Convex pieces of trigger-area outlines.
//
// The collision routines take convex polygons of at most eight corners, and they stop the
// whole app on an outline whose points lie on one line. Every outline therefore goes through
// convexPieces() first: its convex hull is taken, split into fans of at most eight corners,
// and anything unusable (too few points, points on one line, no area, NaN) is refused with
// a message saying what is wrong.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// Corners of one convex piece, counter-clockwise, no three on one line.
inline constexpr int kMaxPieceCorners = 8;

struct ConvexPiece {
    std::array<Vec2, kMaxPieceCorners> corners{};
    int count = 0;
};

// Appends the pieces of `outline` to `out`. Returns "" when the outline is usable, or a
// short description of what is wrong with it (nothing is appended then).
std::string convexPieces(std::span<const Vec2> outline, std::vector<ConvexPiece>& out);

// Twice the signed area of a closed outline (positive when counter-clockwise).
float twiceSignedArea(std::span<const Vec2> outline);

}  // namespace eng

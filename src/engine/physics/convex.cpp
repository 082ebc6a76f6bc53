#include "engine/physics/convex.h"

#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

namespace eng {

static_assert(kMaxPieceCorners <= b2_maxPolygonVertices);

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

float twiceSignedArea(std::span<const Vec2> outline) {
    float sum = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i];
        const Vec2 q = outline[(i + 1) % outline.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

std::string convexPieces(std::span<const Vec2> outline, std::vector<ConvexPiece>& out) {
    if (outline.size() < 3)
        return "has " + std::to_string(outline.size()) + " points, needs at least 3";
    for (const Vec2 p : outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "has a point that is not a number";

    std::vector<Vec2> pts(outline.begin(), outline.end());
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2 p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float extent = std::max(maxX - minX, maxY - minY);
    if (!(extent > 1e-6f)) return "has all its points in one place";

    // Points closer than this count as one; turns flatter than this count as straight.
    const float weld = extent * 1e-5f;
    const float flat = extent * extent * 1e-6f;

    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    // Monotone chain; strict turns only, so points on an edge are dropped.
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= flat) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= flat) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);  // the last point repeats the first

    // Weld corners that nearly coincide (they would make edges without a direction).
    std::vector<Vec2> corners;
    for (const Vec2 p : hull)
        if (corners.empty() || (p - corners.back()).length() > weld) corners.push_back(p);
    while (corners.size() > 1 && (corners.front() - corners.back()).length() <= weld)
        corners.pop_back();

    if (corners.size() < 3) return "has its points on one line";
    const float area = 0.5f * twiceSignedArea(corners);
    if (!(area > extent * extent * 1e-6f)) return "encloses no area";

    // Fan from corner 0: each piece is corner 0 and a run of up to seven further corners.
    const int n = static_cast<int>(corners.size());
    for (int start = 1; start < n - 1;) {
        const int end = std::min(start + kMaxPieceCorners - 2, n - 1);
        ConvexPiece piece;
        piece.corners[0] = corners[0];
        piece.count = 1;
        for (int i = start; i <= end; ++i)
            piece.corners[static_cast<std::size_t>(piece.count++)] =
                corners[static_cast<std::size_t>(i)];
        out.push_back(piece);
        start = end;
    }
    return {};
}

}  // namespace eng

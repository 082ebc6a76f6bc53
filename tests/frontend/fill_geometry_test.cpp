/*
 * Tests shownPolygons(), which turns a fill and the kept part of a picture into polygons in unit
 * coordinates, x to the right and y up. The result is judged by what it shows rather than by its
 * exact vertices: area() adds up how much is shown, and covers() tells whether a sample point is.
 * Tables drive the tests: fills of the whole picture, fills cut by a kept rectangle, and kept
 * rectangles that are empty.
 */
#include "frontend/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace frontend {
namespace {

using eng::FillMethod;
using eng::ImageType;
using eng::Vec2;
using Polygons = std::vector<std::vector<Vec2>>;

// Shoelace formula for each polygon: the unit square gives cross terms 0, 1, 1 and 0, so twice is
// 2 and the area 1. Pieces that overlap are counted twice, which pushes the sum past the expected
// area.
double area(const Polygons& polygons) {
    double sum = 0;
    for (const auto& p : polygons) {
        double twice = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        // The absolute value is taken per polygon, so either winding counts as positive and pieces
        // of opposite winding cannot cancel out.
        sum += std::abs(twice) * 0.5;
    }
    return sum;
}

// Sends a ray from q to the right and flips at each edge it crosses; an odd count means inside.
// The test on y comes first and guards the division: a level edge fails it, so the divisor is not
// zero. One polygon holding q is enough.
bool covers(const Polygons& polygons, Vec2 q) {
    for (const auto& p : polygons) {
        bool in = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > q.y) != (p[j].y > q.y) &&
                q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        if (in) return true;
    }
    return false;
}

TEST(FillGeometry, EachFillShowsItsPartOfThePicture) {
    struct Case {
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
        double area;
        // Left empty where there is no point to check, such as dark for a picture shown whole.
        std::optional<Vec2> lit, dark;
    };
    const auto F = ImageType::Filled;
    // Amounts outside 0..1 act as the nearer end: 1.5 shows everything, -0.5 nothing. A horizontal
    // fill from origin 3 starts at the left, as from 0.
    const Case cases[] = {
        // A plain picture shows whole, whatever its fill says.
        {ImageType::Simple, FillMethod::Horizontal, 0, 0.0f, 1.0, Vec2{0.9f, 0.9f}, {}},
        {F, FillMethod::Horizontal, 0, 0.0f, 0.0, {}, Vec2{0.1f, 0.5f}},
        {F, FillMethod::Horizontal, 0, 0.3f, 0.3, Vec2{0.1f, 0.5f}, Vec2{0.5f, 0.5f}},
        {F, FillMethod::Horizontal, 1, 0.3f, 0.3, Vec2{0.9f, 0.5f}, Vec2{0.5f, 0.5f}},
        {F, FillMethod::Horizontal, 3, 0.3f, 0.3, Vec2{0.1f, 0.5f}, Vec2{0.9f, 0.5f}},
        {F, FillMethod::Horizontal, 1, 1.0f, 1.0, Vec2{0.01f, 0.5f}, {}},
        {F, FillMethod::Vertical, 0, 0.3f, 0.3, Vec2{0.5f, 0.1f}, Vec2{0.5f, 0.5f}},
        {F, FillMethod::Vertical, 1, 0.3f, 0.3, Vec2{0.5f, 0.9f}, Vec2{0.5f, 0.5f}},
        {F, FillMethod::Vertical, 0, 1.5f, 1.0, Vec2{0.5f, 0.99f}, {}},
        {F, FillMethod::Vertical, 0, -0.5f, 0.0, {}, Vec2{0.5f, 0.01f}},
        // A quarter turn about the bottom-left corner, clockwise from straight up.
        {F, FillMethod::Radial90, 0, 0.0f, 0.0, {}, Vec2{0.1f, 0.9f}},
        {F, FillMethod::Radial90, 0, 0.5f, 0.5, Vec2{0.2f, 0.8f}, Vec2{0.8f, 0.2f}},
        {F, FillMethod::Radial90, 0, 1.0f, 1.0, Vec2{0.9f, 0.1f}, {}},
        // About the top-right corner, clockwise from straight down.
        {F, FillMethod::Radial90, 2, 0.5f, 0.5, Vec2{0.8f, 0.2f}, Vec2{0.2f, 0.8f}},
        // A half turn about the bottom edge's middle, clockwise from the left.
        {F, FillMethod::Radial180, 0, 0.5f, 0.5, Vec2{0.2f, 0.5f}, Vec2{0.8f, 0.5f}},
        {F, FillMethod::Radial180, 0, 1.0f, 1.0, Vec2{0.9f, 0.1f}, {}},
        // About the left edge's middle, clockwise from straight up.
        {F, FillMethod::Radial180, 1, 0.5f, 0.5, Vec2{0.5f, 0.8f}, Vec2{0.5f, 0.2f}},
        // A whole turn about the centre, clockwise from the bottom (0) or the right (1).
        {F, FillMethod::Radial360, 0, 0.0f, 0.0, {}, Vec2{0.4f, 0.1f}},
        {F, FillMethod::Radial360, 0, 0.25f, 0.25, Vec2{0.2f, 0.2f}, Vec2{0.8f, 0.2f}},
        {F, FillMethod::Radial360, 0, 0.75f, 0.75, Vec2{0.8f, 0.8f}, Vec2{0.8f, 0.2f}},
        {F, FillMethod::Radial360, 1, 0.25f, 0.25, Vec2{0.8f, 0.2f}, Vec2{0.2f, 0.2f}},
        {F, FillMethod::Radial360, 0, 1.0f, 1.0, Vec2{0.6f, 0.1f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " method "
                                          << static_cast<int>(c.method) << " origin " << c.origin
                                          << " amount " << c.amount);
        // The empty second argument leaves the kept part at its default, which has to be the whole
        // picture for a full fill to reach area 1.
        const Polygons shown = shownPolygons({c.type, c.method, c.origin, c.amount}, {});
        EXPECT_NEAR(area(shown), c.area, 1e-4);
        // An empty fill has to give no polygons at all; slivers of zero area would pass the area
        // check. Simple is left out because it ignores its amount.
        if (c.amount <= 0 && c.type == F) {
            EXPECT_TRUE(shown.empty());
        }
        for (const auto& p : shown) {
            EXPECT_GE(p.size(), 3u);
            for (Vec2 v : p) {
                EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) << v.x << "," << v.y;
            }
        }
        if (c.lit) {
            EXPECT_TRUE(covers(shown, *c.lit)) << c.lit->x << "," << c.lit->y;
        }
        if (c.dark) {
            EXPECT_FALSE(covers(shown, *c.dark)) << c.dark->x << "," << c.dark->y;
        }
    }
}

TEST(FillGeometry, OnlyThePartATextureHoldsIsShown) {
    struct Case {
        FillSpec fill;
        UnitRect kept;
        double area;
    };
    const auto F = ImageType::Filled;
    // The expected area is the overlap of fill and kept part. A horizontal 0.5 shows x 0..0.5 and
    // the kept part starts at 0.25, so 0.25 is left; at 0.2 the fill ends before the kept part
    // begins.
    const Case cases[] = {
        {{ImageType::Simple}, {0.25f, 0.25f, 0.75f, 0.75f}, 0.25},
        {{F, FillMethod::Horizontal, 0, 0.5f}, {0.25f, 0, 0.75f, 1}, 0.25},
        {{F, FillMethod::Horizontal, 0, 0.2f}, {0.25f, 0, 0.75f, 1}, 0.0},
        {{F, FillMethod::Vertical, 1, 0.5f}, {0, 0, 1, 0.75f}, 0.25},
        {{F, FillMethod::Radial360, 0, 1.0f}, {0.25f, 0.25f, 0.75f, 0.75f}, 0.25},
        // Above the diagonal, left of x = 0.5: 0.5 - 0.125.
        {{F, FillMethod::Radial90, 0, 0.5f}, {0, 0, 0.5f, 1}, 0.375},
        {{F, FillMethod::Radial180, 0, 0.5f}, {0.5f, 0, 1, 1}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.fill.method) << " amount " << c.fill.amount
                     << " kept " << c.kept.x0 << "," << c.kept.y0 << " " << c.kept.x1 << ","
                     << c.kept.y1);
        const Polygons shown = shownPolygons(c.fill, c.kept);
        EXPECT_NEAR(area(shown), c.area, 1e-4);
        for (const auto& p : shown) {
            EXPECT_GE(p.size(), 3u);
            // Cut edges are computed in floats, hence the slack of 1e-6.
            for (Vec2 v : p)
                EXPECT_TRUE(v.x >= c.kept.x0 - 1e-6f && v.x <= c.kept.x1 + 1e-6f &&
                            v.y >= c.kept.y0 - 1e-6f && v.y <= c.kept.y1 + 1e-6f)
                    << v.x << "," << v.y;
        }
    }
}

TEST(FillGeometry, AnEmptyKeptPartShowsNothing) {
    // The first has no width, the second has y0 above y1: an inverted rectangle counts as empty
    // and is not turned round.
    const UnitRect empties[] = {{0.5f, 0, 0.5f, 1}, {0, 0.7f, 1, 0.2f}};
    const FillSpec fills[] = {{ImageType::Simple},
                              {ImageType::Filled, FillMethod::Vertical, 0, 1.0f},
                              {ImageType::Filled, FillMethod::Radial360, 0, 1.0f}};
    for (const UnitRect& kept : empties)
        for (const FillSpec& fill : fills) {
            SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(fill.method)
                                              << " kept x " << kept.x0 << ".." << kept.x1);
            EXPECT_TRUE(shownPolygons(fill, kept).empty());
        }
}

}  // namespace
}  // namespace frontend

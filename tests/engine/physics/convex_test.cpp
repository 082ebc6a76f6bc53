/*
 * Checks that convexPieces turns an outline into convex pieces small enough for the collision
 * routines, or refuses it with a message. Each test passes an outline and a vector for the result;
 * an empty returned string means success, and the pieces are then examined. Regular polygons from
 * a generator supply outlines of a chosen size, while two helpers judge a piece by the turn at its
 * corners and by its area.
 */
#include "engine/physics/convex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace eng;

std::vector<Vec2> regular(int corners, float radius, Vec2 centre = {}) {
    std::vector<Vec2> out;
    for (int i = 0; i < corners; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(corners);
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

// Takes the cross product of every three corners in a row, wrapping round at the end. Zero fails
// as well as a negative value, so a repeated corner or one in the middle of a straight edge is
// rejected too.
bool convexCounterClockwise(const ConvexPiece& p) {
    for (int i = 0; i < p.count; ++i) {
        const Vec2 a = p.corners[static_cast<std::size_t>(i)];
        const Vec2 b = p.corners[static_cast<std::size_t>((i + 1) % p.count)];
        const Vec2 c = p.corners[static_cast<std::size_t>((i + 2) % p.count)];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
    }
    return true;
}

float pieceArea(const ConvexPiece& p) {
    return 0.5f * twiceSignedArea(
                      std::span<const Vec2>(p.corners.data(), static_cast<std::size_t>(p.count)));
}

// A hull of n corners cut along diagonals makes n - 2 triangles, and a piece of eight corners
// holds six of them. So 14 corners fit in 12 / 6 = 2 pieces, while 15 need 13 / 6 rounded up,
// which is 3.
TEST(ConvexPieces, LargeOutlinesSplitIntoPiecesOfAtMostEightCornersCoveringTheHull) {
    struct Case {
        int corners;
        std::size_t pieces;
    };
    for (const Case c :
         {Case{3, 1}, Case{8, 1}, Case{9, 2}, Case{12, 2}, Case{14, 2}, Case{15, 3}, Case{40, 7}}) {
        SCOPED_TRACE(c.corners);
        std::vector<ConvexPiece> pieces;
        ASSERT_EQ(convexPieces(regular(c.corners, 2.0f), pieces), "");
        ASSERT_EQ(pieces.size(), c.pieces);
        float total = 0;
        for (const auto& p : pieces) {
            EXPECT_GE(p.count, 3);
            EXPECT_LE(p.count, kMaxPieceCorners);
            EXPECT_TRUE(convexCounterClockwise(p));
            total += pieceArea(p);
        }
        const auto outline = regular(c.corners, 2.0f);
        EXPECT_NEAR(total, 0.5f * twiceSignedArea(outline), 1e-3f);
    }
}

TEST(ConvexPieces, TakesTheHullDroppingInnerEdgeAndRepeatedPointsInAnyWinding) {
    // Clockwise square with a point inside, a point on an edge and a repeated corner.
    const std::vector<Vec2> outline{{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 1}, {2, 0}, {2, 0}, {1, 0}};
    std::vector<ConvexPiece> pieces;
    ASSERT_EQ(convexPieces(outline, pieces), "");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].count, 4);
    EXPECT_TRUE(convexCounterClockwise(pieces[0]));
    EXPECT_FLOAT_EQ(pieceArea(pieces[0]), 4.0f);
}

TEST(ConvexPieces, RefusesOutlinesTheCollisionRoutinesCannotTake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
        const char* message;
    };
    // The sliver has four distinct corners and an area of 100 x 0.00001 = 0.001, yet it counts as
    // a line: flatness is judged with a tolerance.
    const std::vector<Case> cases{
        {"two points", {{0, 0}, {1, 1}}, "has 2 points, needs at least 3"},
        {"on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "has its points on one line"},
        {"all in one place", {{1, 1}, {1, 1}, {1, 1}}, "has all its points in one place"},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, "has a point that is not a number"},
        {"a sliver",
         {{0, 0}, {100, 0}, {100, 0.00001f}, {0, 0.00001f}},
         "has its points on one line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ConvexPiece> pieces;
        EXPECT_EQ(convexPieces(c.outline, pieces), c.message);
        EXPECT_TRUE(pieces.empty());
    }
}

}  // namespace

/*
 * Packs rectangles into square pages and checks the results by geometry: nothing overlaps, nothing
 * leaves the page, little is wasted, and a rectangle that cannot fit gets an empty result instead
 * of a position.
 */
#include "frontend/atlas_packer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace frontend {
namespace {

struct Box {
    int x, y, w, h;
};

bool overlap(const Box& a, const Box& b) {
    // Edges that touch do not count: boxes 64 wide at x 0 and x 64 fail 64 < 64, so a tightly
    // packed page passes.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(SkylinePacker, PlacesWithoutOverlapInsideThePageAndFillsItWithEqualSquares) {
    SkylinePacker squares(256);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(squares.place(64, 64)) << "square " << i;
    EXPECT_FALSE(squares.place(1, 1)) << "the page is full";
    EXPECT_EQ(squares.usedWidth(), 256);
    EXPECT_EQ(squares.usedHeight(), 256);

    // Mixed sizes, tallest first as the atlas does.
    std::mt19937 rng(7);
    // Sides run from 4 to 123. A fixed seed, the raw generator and a stable sort give the same
    // list on every run.
    std::vector<Box> wanted;
    for (int i = 0; i < 200; ++i)
        wanted.push_back(
            {0, 0, 4 + static_cast<int>(rng() % 120), 4 + static_cast<int>(rng() % 120)});
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Box& a, const Box& b) { return a.h > b.h; });
    SkylinePacker page(1024);
    std::vector<Box> placed;
    long area = 0;
    for (const Box& b : wanted) {
        const auto spot = page.place(b.w, b.h);
        // A refusal is left to the size comparison after the loop.
        if (!spot) continue;
        const Box at{spot->x, spot->y, b.w, b.h};
        EXPECT_GE(at.x, 0);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.x + at.w, 1024);
        EXPECT_LE(at.y + at.h, 1024);
        for (const Box& other : placed) ASSERT_FALSE(overlap(at, other));
        placed.push_back(at);
        area += static_cast<long>(b.w) * b.h;
    }
    ASSERT_EQ(placed.size(), wanted.size()) << "all fit on one page";
    EXPECT_GT(
        static_cast<double>(area) / (page.usedWidth() * static_cast<double>(page.usedHeight())),
        0.8)
        << "little is left empty";
}

TEST(SkylinePacker, RefusesWhatCannotFit) {
    SkylinePacker page(100);
    EXPECT_FALSE(page.place(101, 10));
    EXPECT_FALSE(page.place(10, 0));
    ASSERT_TRUE(page.place(100, 60));
    EXPECT_FALSE(page.place(10, 41)) << "only 40 rows are left";
    // Fits exactly, and shows that the refused tries before it took no space.
    EXPECT_TRUE(page.place(10, 40));
}

}  // namespace
}  // namespace frontend

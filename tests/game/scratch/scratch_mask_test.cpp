/*
 * Checks the scratch mask, which keeps a running sum, a set of counted texels and a dirty
 * rectangle up to date as brushes are stamped, against slower ways of reaching the same answer.
 * The first tests drive it with random strokes and compare it with a plain integer model, with a
 * full recount, and with a second mask stamped one place at a time. Fixed seeds make the same
 * strokes come back on each run, so a failure can be repeated. Later tests pin exact rectangles,
 * rounding and odd inputs, then go through the card renderer, which turns holes and lines in
 * surface units into stamps on its own mask.
 */
#include "game/scratch/scratch_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/scratch/scratch_card_renderer.h"

namespace {

using namespace game;
using eng::Vec2;

// The plain per-texel model of a stamp: every texel whose centre lies in the rectangle
// takes the nearest brush texel.
void referenceStamp(std::vector<int>& m, int W, int H, const AlphaImage& b, double x, double y,
                    double w, double h, bool sub) {
    // Slow but direct: each mask texel is visited, so clipping needs no code of its own. A stamp
    // hanging over an edge simply meets no texels out there.
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            const double cx = i + 0.5, cy = j + 0.5;
            // The rectangle is half open. With x = 2.5 and w = 4 the centre 2.5 is in and 6.5 is
            // out, so columns 2 to 5 are written and two stamps side by side never share a column.
            if (cx < x || cx >= x + w || cy < y || cy >= y + h) continue;
            // Maps the centre's distance into the rectangle to a brush column. A 16 wide brush
            // drawn 8 wide gives column 1 at distance 0.5. The clamp keeps a quotient that rounds
            // up to b.width inside the brush.
            const int bx = std::clamp(int(std::floor((cx - x) * b.width / w)), 0, b.width - 1);
            const int by = std::clamp(int(std::floor((cy - y) * b.height / h)), 0, b.height - 1);
            const int v = b.at(bx, by);
            int& t = m[j * W + i];
            // Saturates on every stamp, not at the end, so the order of strokes matters: 250 plus
            // 10 gives 255, and taking 10 away then gives 245, not 250.
            t = sub ? std::max(0, t - v) : std::min(255, t + v);
        }
}

// Draws one number per texel from the caller's generator, so adding, removing or reordering calls
// changes every random value that follows in that test.
AlphaImage randomImage(std::mt19937& rng, int w, int h) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * h);
    for (auto& t : texels) t = static_cast<std::uint8_t>(rng() % 256);
    return AlphaImage::of(w, h, std::move(texels));
}

// Runs 600 strokes twice, first counting all texels and then only those under opaque enough
// surface. The sum the mask keeps while stamping must equal one built from the reference
// afterwards.
TEST(ScratchMask, KeptSumAndProgressMatchABruteForceRecountAfterRandomStrokes) {
    std::mt19937 rng(7);
    for (bool cutOff : {false, true}) {
        const int W = 53, H = 37;  // odd sizes: SIMD bodies and scalar tails both run
        ScratchMask mask(W, H);
        const AlphaImage surfaceAlpha = randomImage(rng, 101, 75);
        // The surface picture is 101 x 75 and the mask 53 x 37, so the mask has to sample the
        // picture rather than read it texel for texel.
        if (cutOff) mask.countWhereAlphaAbove(surfaceAlpha, 0.33f);
        std::vector<int> ref(W * H, 0);
        const AlphaImage brushes[] = {randomImage(rng, 16, 16), randomImage(rng, 7, 5),
                                      randomImage(rng, 33, 20)};
        for (int stroke = 0; stroke < 600; ++stroke) {
            const AlphaImage& b = brushes[rng() % 3];
            const bool sub = rng() % 3 == 0;
            // Native size most of the time (the contiguous path), scaled sometimes.
            const float scale = rng() % 2 ? 1.0f : 0.3f + (rng() % 100) / 40.0f;
            // Starts run from -20 to 69.75 on a mask 53 wide, so strokes fall across both sides
            // and wholly outside. The cast to int comes before the subtraction because the
            // generator's numbers are unsigned and would wrap below zero. The quarter steps move
            // the edges against the texel centres.
            const float x = float(int(rng() % 90) - 20) + (rng() % 4) * 0.25f;
            const float y = float(int(rng() % 70) - 20) + (rng() % 4) * 0.25f;
            // Both sides get these same float values, so the model and the mask cannot differ
            // merely because they were handed different rectangles.
            const float w = b.width * scale, h = b.height * scale;
            mask.stamp(b, x, y, w, h, sub ? MaskBlend::Subtract : MaskBlend::Add);
            referenceStamp(ref, W, H, b, x, y, w, h, sub);
            // A fill in mid run has to replace the running sum as well as the texels. The 299
            // strokes after it then build on that new sum.
            if (stroke == 300) {
                mask.fill(200);
                std::fill(ref.begin(), ref.end(), 200);
            }
        }
        std::uint64_t sum = 0, count = 0;
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                // Fatal, so one bad stroke reports its first wrong texel instead of up to 1961 of
                // them. The sum below is built from the reference, which this line has just shown
                // to agree.
                ASSERT_EQ(mask.at(i, j), ref[j * W + i]) << i << "," << j;
                // Samples the picture at the mask texel's centre. Column 0 gives 0.5 * 101 / 53 =
                // 0.95, so picture column 0, and column 52 gives 100.05, so column 100, the last
                // one.
                const int ax = int((i + 0.5) * 101 / W), ay = int((j + 0.5) * 75 / H);
                // The comparison is strict and made on the 0 to 1 scale: alpha 84 is 0.329 and is
                // left out, alpha 85 is 0.333 and counts.
                const bool counts = !cutOff || surfaceAlpha.at(ax, ay) / 255.0f > 0.33f;
                EXPECT_EQ(mask.counted(i, j), counts);
                if (counts) sum += ref[j * W + i], ++count;
            }
        EXPECT_EQ(mask.countedTexels(), count);
        // Two separate checks: sum() is the value kept during stamping, recomputeSum() goes over
        // the texels again. If only the first fails, the bookkeeping has drifted while the texels
        // are right.
        EXPECT_EQ(mask.sum(), sum);
        EXPECT_EQ(mask.recomputeSum(), sum);
        // The mean is rounded half up to a whole byte, and progress() is that byte over 255, so
        // progress moves in steps of 1/255 and not smoothly.
        const int expected = int(std::floor(double(sum) / double(count) + 0.5));
        EXPECT_EQ(mask.progressByte(), expected);
        EXPECT_FLOAT_EQ(mask.progress(), expected / 255.0f);
    }
}

// stampAll may take shortcuts over a whole run of places, but the outcome has to be that of
// calling stamp for each place in order, including where texels saturate on the way.
TEST(ScratchMask, ASegmentsStampsInOneCallMatchStampingThemOneByOne) {
    std::mt19937 rng(11);
    for (bool cutOff : {false, true}) {
        const int W = 150, H = 90;
        ScratchMask batched(W, H), single(W, H);
        if (cutOff) {
            const AlphaImage alpha = randomImage(rng, 40, 30);
            // Both masks need the same counted set, since the sums compared at the end cover
            // counted texels only.
            batched.countWhereAlphaAbove(alpha, 0.5f);
            single.countWhereAlphaAbove(alpha, 0.5f);
        }
        // A large, a small and a very flat brush, so runs are met whose stamps overlap heavily in
        // x while covering many rows or just three.
        const AlphaImage brushes[] = {randomImage(rng, 64, 64), randomImage(rng, 13, 9),
                                      randomImage(rng, 40, 3)};
        for (int seg = 0; seg < 300; ++seg) {
            const AlphaImage& b = brushes[rng() % 3];
            const MaskBlend blend = rng() % 3 == 0 ? MaskBlend::Subtract : MaskBlend::Add;
            // Rows of stamps a texel (or a little more) apart, sometimes climbing, sometimes
            // scaled; starting anywhere, edges included.
            std::vector<ScratchMask::Place> places;
            // From -70 to 149.875 on a mask 150 wide, so a run may begin fully off the left side,
            // where even the 64 wide brush does not reach in, or at the last column.
            float x = float(int(rng() % 220) - 70) + (rng() % 8) * 0.125f;
            float y = float(int(rng() % 150) - 60) + (rng() % 8) * 0.125f;
            // Steps of 1, 1.0125 or 1.025 texels, to the left or right. Over 89 steps the largest
            // drifts about 2.2 texels from an even spacing, so now and then two neighbouring
            // stamps land two columns apart.
            const float dx = (rng() % 2 ? 1.0f : -1.0f) * (1.0f + (rng() % 3) * 0.0125f);
            const float dy = rng() % 2 ? 0.0f : (rng() % 5) * 0.1f;
            const float scale = rng() % 5 == 0 ? 1.5f : 1.0f;
            const int n = 1 + int(rng() % 90);
            for (int k = 0; k < n; ++k)
                places.push_back({x + dx * k, y + dy * k, b.width * scale, b.height * scale});
            batched.stampAll(b, places, blend);
            for (const auto& p : places) single.stamp(b, p.x, p.y, p.w, p.h, blend);
            // Comparing all texels after every segment would be slow, so it is done after segments
            // 49, 99 and so on. The last check falls on segment 299 and so covers the final state.
            if (seg % 50 == 49) {
                ASSERT_TRUE(std::equal(batched.texels().begin(), batched.texels().end(),
                                       single.texels().begin()))
                    << "segment " << seg;
            }
        }
        EXPECT_EQ(batched.sum(), single.sum());
        // Guards against both masks keeping the same wrong sum, which the line above could not
        // notice.
        EXPECT_EQ(batched.sum(), batched.recomputeSum());
        // Neither mask's rectangle has been taken during the loop, so this compares the union over
        // all 300 segments.
        EXPECT_EQ(batched.dirty(), single.dirty());
    }
}

// A brush the mask has already stamped whole rows with, changed in place or replaced by
// another of its size between segments: the next segment stamps the brush as it is now.
// Copies made before a change keep the texels they had.
TEST(ScratchMask, ABrushChangedBetweenSegmentsIsStampedAsItIsNow) {
    std::mt19937 rng(5);
    const int W = 96, H = 100;
    ScratchMask batched(W, H), single(W, H);
    std::vector<std::uint8_t> small(16 * 16);
    for (auto& t : small) t = static_cast<std::uint8_t>(1 + rng() % 8);  // 20 stamps stay < 255
    AlphaImage brush = AlphaImage::of(16, 16, small);
    // Each segment gets its own band: rows start 20 apart and the brush is 16 high, so bands never
    // overlap, and band 4 ends at 96, inside the height of 100. Wrong texels therefore point to
    // the segment that wrote them.
    auto segment = [&](int row) {
        std::vector<ScratchMask::Place> places;
        for (int k = 0; k < 20; ++k) places.push_back({float(4 + k), float(row * 20), 16, 16});
        batched.stampAll(brush, places, MaskBlend::Add);
        for (const auto& p : places) single.stamp(brush, p.x, p.y, p.w, p.h, MaskBlend::Add);
        // A fatal check leaves only this lambda, so the later segments still run and report under
        // their own row.
        ASSERT_TRUE(
            std::equal(batched.texels().begin(), batched.texels().end(), single.texels().begin()))
            << "segment on row " << row;
    };
    segment(0);
    const AlphaImage before = brush;
    // The original texels are 1 to 8, so 9 is sure to differ from each of them. The same goes for
    // the 0 and the 12 written below, which makes a stale brush show up in the mask.
    for (int x = 0; x < 16; ++x) brush.set(x, 7, 9);  // one row changed in place
    brush.set(0, 0, 0);
    // The copy taken before the change must still hold the old texels, read here from the array
    // the brush was made from, row by row with 16 to a row.
    EXPECT_EQ(before.at(3, 7), small[7 * 16 + 3]);
    EXPECT_EQ(before.at(0, 0), small[0]);
    EXPECT_EQ(brush.at(3, 7), 9);
    segment(1);
    brush.set(15, 15, 12);  // changed again, now that no copy shares it
    segment(2);
    brush = randomImage(rng, 16, 16);  // another brush of the same size
    segment(3);
    // Brings back texels that segment 0 was stamped with, after another image has held the same
    // variable. Remembering the brush by its variable or its size would give the wrong rows here.
    brush = before;  // and the first one back
    segment(4);
    EXPECT_EQ(batched.sum(), single.sum());
}

// Wide brushes (up to and past the widest the row kernel takes), runs of stamps one texel
// apart at every edge of the mask and beyond it, on a mask already partly at 0 and at 255 (so
// blocks that cannot change are met too): the batched stamps give the same texels, sum and
// dirty rectangle as stamping them one after another.
TEST(ScratchMask, WideBrushRunsMatchStampingThemOneByOneAtEveryEdge) {
    std::mt19937 rng(23);
    const int W = 300, H = 280;
    // Blocks of 0, of 255 and of noise, a few texels to a side.
    AlphaImage start = AlphaImage::filled(W, H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int kind = ((x / 37) * 7 + (y / 23) * 3) % 3;
            start.set(x, y, kind == 0 ? 0 : kind == 1 ? 255 : std::uint8_t(rng() % 256));
        }
    // A fraction above 0.5 is taken from the mask's right or top edge, a smaller one from the left
    // or bottom, so one table serves every brush size.
    struct Where {
        const char* name;
        float x, y;  // where the run's first stamp's lower left lies, in brush widths/heights
    };
    const Where wheres[] = {
        {"inside", 0.1f, 0.1f},
        {"over the left edge", -0.6f, 0.1f},
        {"over the right edge", 0.9f, 0.05f},
        {"over the bottom", 0.2f, -0.7f},
        {"over the top", 0.0f, 0.95f},
        {"over a corner", -0.5f, -0.5f},
        {"wholly outside", 1.3f, 1.2f},
    };
    // The sizes sit just below, on and just above 32 and 256, with some between. The height is 7
    // less but at least 1, so a mix-up of width and height shows, and the largest brush, 257 x
    // 250, still fits the mask.
    for (const int size : {1, 31, 32, 33, 100, 200, 256, 257}) {
        const AlphaImage brush = randomImage(rng, size, std::max(1, size - 7));
        for (const Where& where : wheres)
            for (const MaskBlend blend : {MaskBlend::Add, MaskBlend::Subtract})
                for (const bool cutOff : {false, true})
                    for (const int n : {4, 40, 70}) {
                        // Names the case in any failure. There are 84 combinations for each size,
                        // and the checks below would otherwise not tell them apart.
                        SCOPED_TRACE(std::to_string(size) + " px, " + where.name + ", " +
                                     (blend == MaskBlend::Add ? "add" : "subtract") +
                                     (cutOff ? ", cut off" : "") + ", " + std::to_string(n) +
                                     " stamps");
                        ScratchMask batched(W, H), single(W, H);
                        // Both masks start alike. The dirty rectangle is taken last because the
                        // copy leaves its own mark, and the comparison below is meant to see the
                        // stamps alone.
                        for (ScratchMask* m : {&batched, &single}) {
                            if (cutOff) m->countWhereAlphaAbove(start, 0.5f);
                            m->copyFrom(start);
                            m->takeDirty();
                        }
                        const float bw = float(brush.width), bh = float(brush.height);
                        // The mask's edges measured from the far side for the right and top.
                        const float x0 = where.x > 0.5f ? W - bw * (1.0f - where.x) - n
                                                        : where.x * bw + (where.x < 0 ? 0 : 5);
                        // No n here, as the run never climbs. This is also what keeps the "wholly
                        // outside" case outside: a long run may start left of the right edge, but
                        // its y lies above the top.
                        const float y0 = where.y > 0.5f ? H - bh * (1.0f - where.y)
                                                        : where.y * bh + (where.y < 0 ? 0 : 3);
                        std::vector<ScratchMask::Place> places;
                        for (int k = 0; k < n; ++k)
                            places.push_back({x0 + k + 0.25f, y0 + 0.25f, bw, bh});
                        batched.stampAll(brush, places, blend);
                        for (const auto& p : places) single.stamp(brush, p.x, p.y, p.w, p.h, blend);
                        ASSERT_TRUE(std::equal(batched.texels().begin(), batched.texels().end(),
                                               single.texels().begin()));
                        EXPECT_EQ(batched.sum(), single.sum());
                        EXPECT_EQ(batched.sum(), batched.recomputeSum());
                        EXPECT_EQ(batched.dirty(), single.dirty());
                    }
    }
}

TEST(ScratchMask, FillClearAndDirtyRectangle) {
    ScratchMask mask(40, 30);
    EXPECT_TRUE(mask.dirty().empty());
    const AlphaImage brush = AlphaImage::filled(4, 4, 255);
    mask.stamp(brush, 2, 3, 4, 4, MaskBlend::Add);
    mask.stamp(brush, 10, 20, 4, 4, MaskBlend::Add);
    // The union of 2..6 by 3..7 and 10..14 by 20..24. The far edges are exclusive, and the
    // untouched space between the two stamps is included.
    EXPECT_EQ(mask.takeDirty(), (MaskRect{2, 3, 14, 24}));
    EXPECT_TRUE(mask.dirty().empty());
    EXPECT_EQ(mask.sum(), 2u * 16 * 255);
    // A stamp hanging over the corner is clipped, and so is its dirty rectangle.
    mask.stamp(brush, 38, -2, 4, 4, MaskBlend::Add);
    // The stamp spans 38 to 42 and -2 to 2, of which only 2 x 2 texels lie on the mask.
    EXPECT_EQ(mask.takeDirty(), (MaskRect{38, 0, 40, 2}));
    mask.fill(255);
    EXPECT_EQ(mask.sum(), 40u * 30 * 255);
    EXPECT_EQ(mask.progressByte(), 255);
    // A fill marks the whole mask, whatever was stamped or taken before it.
    EXPECT_EQ(mask.takeDirty(), (MaskRect{0, 0, 40, 30}));
    mask.clear();
    EXPECT_EQ(mask.sum(), 0u);
    EXPECT_EQ(mask.recomputeSum(), 0u);
}

// The mean is rounded half up: 2495 / 10 = 249.5 gives 250, 2494 / 10 gives 249, and 12.5 gives
// 13, where rounding to even would give 12. A count of 0 gives 0 instead of a division by zero.
TEST(ScratchMask, QuantisedMeanRoundsLikeAnEightBitReadBack) {
    struct Case {
        std::uint64_t sum, count;
        int byte;
    } cases[] = {{0, 0, 0},     {0, 10, 0},    {2549, 10, 255},   {2495, 10, 250}, {2494, 10, 249},
                 {125, 10, 13}, {124, 10, 12}, {255 * 7, 7, 255}, {1, 2, 1},       {1, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ScratchMask::quantisedMean(c.sum, c.count), c.byte) << c.sum << "/" << c.count;
}

TEST(ScratchMask, DegenerateSizesAndInputsAreDefined) {
    const AlphaImage brush = AlphaImage::filled(4, 4, 255);
    // One side of zero is enough to leave no texels. Stamping then reports false, and filling must
    // neither write nor make progress anything but 0.
    ScratchMask empty(0, 12);
    EXPECT_EQ(empty.texelCount(), 0u);
    EXPECT_FALSE(empty.stamp(brush, 0, 0, 4, 4, MaskBlend::Add));
    empty.fill(255);
    EXPECT_EQ(empty.progress(), 0.0f);
    // A negative side counts as none; multiplied out as it stands, it would give a nonsensical
    // texel count.
    ScratchMask negative(-3, 5);
    EXPECT_EQ(negative.texelCount(), 0u);

    ScratchMask mask(8, 8);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Each refused stamp returns false and must leave the mask untouched, which the exact sum
    // further down depends on.
    EXPECT_FALSE(mask.stamp(brush, nan, 0, 4, 4, MaskBlend::Add));
    EXPECT_FALSE(mask.stamp(brush, 0, 0, inf, 4, MaskBlend::Add));
    EXPECT_FALSE(mask.stamp(brush, 0, 0, 0, 4, MaskBlend::Add));
    EXPECT_FALSE(mask.stamp(brush, 0, 0, -4, 4, MaskBlend::Add));
    EXPECT_FALSE(mask.stamp(brush, 1e30f, 0, 4, 4, MaskBlend::Add));
    EXPECT_FALSE(mask.stamp(AlphaImage{}, 0, 0, 4, 4, MaskBlend::Add));
    // A huge but finite rectangle that does cover the mask is valid, so its edges have to be cut
    // to the mask before they become ints. The brush is 255 throughout, so each of the 64 texels
    // fills whichever brush texel it meets.
    EXPECT_TRUE(mask.stamp(brush, -1e30f, -1e30f, 2e30f, 2e30f, MaskBlend::Add));
    EXPECT_EQ(mask.sum(), 64u * 255);

    // No counted texel (a fully transparent surface, or an invalid picture): 0, no NaN.
    mask.countWhereAlphaAbove(AlphaImage::filled(8, 8, 10), 0.33f);
    // Alpha 10 is about 0.04, below the cut of 0.33, so no texel is left to average although all
    // of them are at 255.
    EXPECT_EQ(mask.countedTexels(), 0u);
    EXPECT_EQ(mask.progress(), 0.0f);
    mask.countWhereAlphaAbove(AlphaImage{}, 0.33f);
    EXPECT_EQ(mask.countedTexels(), 0u);
    // Changing what counts leaves the texels alone, so counting all of them again brings back the
    // full 255.
    mask.countAll();
    EXPECT_EQ(mask.countedTexels(), 64u);
    EXPECT_EQ(mask.progressByte(), 255);
}

// --- stamp geometry

struct StamperFixture : ::testing::Test {
    AlphaImage brush = AlphaImage::filled(4, 4, 100);
    StampBrush erase{&brush, {1, 1}, MaskBlend::Add};
};

// A line of no length yields no stamp, so a tap has to go through ScratchHole. The hole is
// centred: a 4 x 4 brush at 20, 20 covers 18 to 22 each way.
TEST_F(StamperFixture, ZeroLengthLineStampsNothingAndAHoleStampsOnce) {
    ScratchCardRenderer r({64, 64}, Quality::High);
    r.ScratchLine({20, 20}, {20, 20}, erase);
    EXPECT_FALSE(r.IsScratched);
    EXPECT_EQ(r.mask()->sum(), 0u);
    r.ScratchHole({20, 20}, erase);
    EXPECT_TRUE(r.IsScratched);
    EXPECT_EQ(r.mask()->sum(), 16u * 100);
    EXPECT_EQ(r.mask()->takeDirty(), (MaskRect{18, 18, 22, 22}));
}

// The count is the length divided by 1, 2 or 4 for High, Medium and Low, cut to a whole number:
// 5.5 / 2 gives 2 and 17 / 4 gives 4. A length that is not a number gives 0.
TEST_F(StamperFixture, LineStampCountFollowsTheQuality) {
    struct Case {
        Quality q;
        Vec2 a, b;
        int n;
    } cases[] = {{Quality::High, {0, 0}, {0.9f, 0}, 0},   {Quality::High, {0, 0}, {1, 0}, 1},
                 {Quality::Medium, {0, 0}, {1.9f, 0}, 0}, {Quality::Medium, {0, 0}, {5.5f, 0}, 2},
                 {Quality::Low, {0, 0}, {3.99f, 0}, 0},   {Quality::Low, {0, 0}, {0, 17}, 4},
                 {Quality::High, {0, 0}, {NAN, 0}, 0}};
    for (const auto& c : cases) {
        ScratchCardRenderer r({64, 64}, c.q);
        EXPECT_EQ(r.lineStampCount(c.a, c.b), c.n) << int(c.q) << " " << c.b.x << "," << c.b.y;
    }
}

TEST_F(StamperFixture, ShortSegmentStampsNothingAndALineStopsBeforeItsEnd) {
    ScratchCardRenderer low({64, 64}, Quality::Low);  // a 16 x 16 mask
    // A length of 3 is less than Low's spacing of 4, so there is no stamp at all, not even at the
    // start.
    low.ScratchLine({20, 20}, {23, 20}, erase);
    EXPECT_FALSE(low.IsScratched);
    EXPECT_EQ(low.mask()->sum(), 0u);

    ScratchCardRenderer high({64, 64}, Quality::High);
    high.ScratchLine({10, 10}, {13, 10}, erase);  // stamps at x = 10, 11, 12
    EXPECT_TRUE(high.IsScratched);
    EXPECT_EQ(high.mask()->takeDirty(), (MaskRect{8, 8, 14, 12}));
    EXPECT_EQ(high.mask()->at(8, 9), 100);
    // The three stamps cover columns 8 to 11, 9 to 12 and 10 to 13. Column 8 gets one (100),
    // column 11 all three (300, held at 255), column 12 two (200) and column 14 none.
    EXPECT_EQ(high.mask()->at(11, 9), 255);  // under all three stamps, saturated
    EXPECT_EQ(high.mask()->at(12, 9), 200);
    EXPECT_EQ(high.mask()->at(14, 9), 0);
}

TEST_F(StamperFixture, BoundsTestNeedsACornerInsideTheSurface) {
    ScratchCardRenderer r({64, 64}, Quality::High);
    r.ScratchHole({-2.5f, 10}, erase);  // right corners at x = -0.5: outside
    EXPECT_FALSE(r.IsScratched);
    r.ScratchHole({-1.5f, 10}, erase);  // right corners inside
    EXPECT_TRUE(r.IsScratched);
    // A brush larger than the surface centred on it has no corner inside: skipped.
    AlphaImage big = AlphaImage::filled(128, 128, 255);
    ScratchCardRenderer r2({64, 64}, Quality::High);
    // The corners lie at -32 and 96, all off the surface, though the brush covers every part of
    // it. The test looks at corners, not at overlap.
    r2.ScratchHole({32, 32}, {&big, {1, 1}, MaskBlend::Add});
    EXPECT_FALSE(r2.IsScratched);
    EXPECT_EQ(r2.mask()->sum(), 0u);
}

TEST_F(StamperFixture, DegenerateSurfacesAndBrushesStampNothing) {
    ScratchCardRenderer none({0, 64}, Quality::High);
    EXPECT_EQ(none.mask()->texelCount(), 0u);
    none.ScratchHole({0, 0}, erase);
    EXPECT_FALSE(none.IsScratched);
    ScratchCardRenderer tiny({3, 3}, Quality::Low);  // 3 / 4 truncates to 0 texels
    EXPECT_EQ(tiny.mask()->texelCount(), 0u);
    // The corners are at 0 and 4, so only the one at exactly 0, 0 passes the bounds test.
    // IsScratched thus says that a stamp was let through, not that a texel changed.
    tiny.ScratchHole({2, 2}, erase);  // drawn (a corner inside), nothing to write
    EXPECT_TRUE(tiny.IsScratched);
    EXPECT_EQ(tiny.mask()->progress(), 0.0f);
    ScratchCardRenderer r({64, 64}, Quality::High);
    // A scale of zero and a missing image are both skipped without touching the mask.
    r.ScratchHole({20, 20}, {&brush, {0, 0}, MaskBlend::Add});
    r.ScratchHole({20, 20}, {nullptr, {1, 1}, MaskBlend::Add});
    EXPECT_EQ(r.mask()->sum(), 0u);
    ScratchCardRenderer nan({NAN, 64}, Quality::High);
    EXPECT_EQ(nan.mask()->texelCount(), 0u);
}

TEST_F(StamperFixture, RestoreSubtractsDownToZero) {
    ScratchCardRenderer r({32, 32}, Quality::Medium);  // 16 x 16 mask, stamps 2 x 2 texels
    r.FillRenderTextureWithColor(255);
    // Each stamp takes 100: 255, 155, 55, then 0 rather than -45. Surface point 16, 16 is mask
    // point 8, 8, so the 2 x 2 stamp covers texels 7 and 8 each way and leaves 9 at 255.
    r.ScratchHole({16, 16}, {&brush, {1, 1}, MaskBlend::Subtract});
    r.ScratchHole({16, 16}, {&brush, {1, 1}, MaskBlend::Subtract});
    r.ScratchHole({16, 16}, {&brush, {1, 1}, MaskBlend::Subtract});
    EXPECT_EQ(r.mask()->at(7, 7), 0);
    EXPECT_EQ(r.mask()->at(8, 8), 0);
    EXPECT_EQ(r.mask()->at(9, 9), 255);
    EXPECT_EQ(r.mask()->sum(), (256u - 4) * 255);
}

}  // namespace

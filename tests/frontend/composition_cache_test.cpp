/*
 * Gives the cache the items of the last drawn frame and those of the next, and checks which plan
 * it picks: copy the held frame, draw some regions again, or draw the whole. drawn records what is
 * held, plan compares against it, and drop forgets it. Items are matched by the address of their
 * graphic; the old and new bounds of a changed one, widened by kMargin and cut to the screen, make
 * up the regions.
 */
#include "frontend/composition_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

using Plan = CompositionCache::Plan;

const int kGraphics[4] = {};  // four graphics, told apart by their addresses
const int& kA = kGraphics[0];
const int& kB = kGraphics[1];
const int& kC = kGraphics[2];
const int& kD = kGraphics[3];
const PixelRect kScreen{0, 0, 200, 100};
const CompositionKey kKey{200, 100, 200, 100, 0};

// Keeps the address of g, so g must outlive the mark, as the constants above do.
ItemMark mark(const int& g, std::uint64_t digest, PixelRect bounds) {
    return {&g, digest, bounds};
}

// regions is compared only for Plan::Region, and as a vector, so the order of the rectangles
// counts too. Cases that leave out key use the one the last frame was drawn with.
struct Case {
    std::string name;
    std::vector<ItemMark> last;  // the frame the composition holds
    std::vector<ItemMark> now;
    Plan plan;
    std::vector<PixelRect> regions{};
    CompositionKey key = kKey;
};

TEST(CompositionCache, DrawsAgainOnlyWhereSomethingChanged) {
    const std::vector<ItemMark> room{mark(kA, 1, {0, 0, 200, 100}), mark(kB, 2, {40, 10, 80, 60}),
                                     mark(kC, 3, {100, 40, 110, 50})};
    auto with = [&](std::size_t i, std::uint64_t digest, PixelRect bounds) {
        std::vector<ItemMark> v = room;
        v[i].digest = digest;
        v[i].bounds = bounds;
        return v;
    };
    // Rectangles are left, top, right, bottom. In the small move, {100, 40, 110, 50} and {104, 42,
    // 114, 52} join to {100, 40, 114, 52}, and each side then moves out by m.
    const int m = CompositionCache::kMargin;
    const std::vector<Case> cases = {
        {"nothing changed: the last frame is copied", room, room, Plan::Copy},
        {"a hint moves a little: where it was and where it is, as one",
         room,
         with(2, 9, {104, 42, 114, 52}),
         Plan::Region,
         {{100 - m, 40 - m, 114 + m, 52 + m}}},
        {"a hint moves far: where it was and where it is, apart",
         room,
         with(2, 9, {150, 80, 160, 90}),
         Plan::Region,
         {{100 - m, 40 - m, 110 + m, 50 + m}, {150 - m, 80 - m, 160 + m, 90 + m}}},
        {"a hint moves onto a changing layer: where it is now joins the layer's region",
         room,
         [&] {
             // The hint's new bounds lie within the layer's and vanish into that region; its old
             // bounds start at x 100 while the layer ends at 80, so they stay a region of their
             // own.
             auto v = with(1, 9, {40, 10, 80, 60});
             v[2].bounds = {70, 50, 75, 55};
             v[2].digest = 9;
             return v;
         }(),
         Plan::Region,
         {{100 - m, 40 - m, 110 + m, 50 + m}, {40 - m, 10 - m, 80 + m, 60 + m}}},
        {"a layer in the middle changes in place",
         room,
         with(1, 9, {40, 10, 80, 60}),
         Plan::Region,
         {{40 - m, 10 - m, 80 + m, 60 + m}}},
        {"the change reaches past the screen: cut to it",
         room,
         with(2, 9, {105, 45, 230, 130}),
         Plan::Region,
         {{100 - m, 40 - m, 200, 100}}},
        {"the room changes: over half the screen, drawn whole", room, with(0, 9, {0, 0, 200, 100}),
         Plan::Whole},
        {"a graphic listed twice: drawn whole", room,
         [&] {
             auto v = room;
             v.push_back(mark(kC, 4, {0, 0, 1, 1}));
             return v;
         }(),
         Plan::Whole},
        {"another graphic in an item's place, so listed twice: drawn whole", room,
         [&] {
             auto v = room;
             v[2].graphic = &kA;
             return v;
         }(),
         Plan::Whole},
        {"an item appears: where it is",
         room,
         [&] {
             // The insertion shifts kC one place down the list, yet it is not drawn again: its
             // address, not its index, identifies it.
             auto v = room;
             v.insert(v.begin() + 2, mark(kD, 5, {10, 70, 20, 80}));
             return v;
         }(),
         Plan::Region,
         {{10 - m, 70 - m, 20 + m, 80 + m}}},
        {"an item goes: where it was",
         room,
         [&] {
             auto v = room;
             v.erase(v.begin() + 1);
             return v;
         }(),
         Plan::Region,
         {{40 - m, 10 - m, 80 + m, 60 + m}}},
        {"two items change places in the order: the one now out of order, where it was and is "
         "(which holds all that the two cover both)",
         room,
         [&] {
             // Digests and bounds are untouched here; the order alone makes the plan a Region.
             auto v = room;
             std::swap(v[1], v[2]);
             return v;
         }(),
         Plan::Region,
         {{40 - m, 10 - m, 80 + m, 60 + m}}},
        {"a changed item that shows nothing now or before", with(2, 3, {}), with(2, 9, {}),
         Plan::Copy},
        {"many changes apart: one region around them all",
         [] {
             // Three items move from the top to y 60, which makes six separate rectangles; the one
             // around them spans 0 to 64 both ways.
             std::vector<ItemMark> v;
             for (int i = 0; i < 3; ++i)
                 v.push_back(mark(kGraphics[i], 1, {i * 30, 0, i * 30 + 4, 4}));
             return v;
         }(),
         [] {
             std::vector<ItemMark> v;
             for (int i = 0; i < 3; ++i)
                 v.push_back(mark(kGraphics[i], 2, {i * 30, 60, i * 30 + 4, 64}));
             return v;
         }(),
         Plan::Region,
         {{0, 0, 64 + m, 64 + m}}},
        {"another output size", room, room, Plan::Whole, {}, {400, 200, 200, 100, 0}},
        {"an atlas texture gone", room, room, Plan::Whole, {}, {200, 100, 200, 100, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositionCache cache;
        // Recorded under kKey in every case, so the cases with another key test the key alone:
        // their items are the same in both frames.
        cache.drawn(c.last, kKey);
        const CompositionCache::Decision d = cache.plan(c.now, c.key, kScreen);
        EXPECT_EQ(d.plan, c.plan);
        if (c.plan == Plan::Region) {
            EXPECT_EQ(d.regions, c.regions);
        }
    }
}

TEST(CompositionCache, NothingHeldOrDroppedIsDrawnWhole) {
    CompositionCache cache;
    const std::vector<ItemMark> items{mark(kA, 1, {0, 0, 10, 10})};
    EXPECT_EQ(cache.plan(items, kKey, kScreen).plan, Plan::Whole);
    cache.drawn(items, kKey);
    EXPECT_EQ(cache.plan(items, kKey, kScreen).plan, Plan::Copy);
    // Items and key still match what was drawn, so the Whole that follows comes from drop alone.
    cache.drop();
    EXPECT_EQ(cache.plan(items, kKey, kScreen).plan, Plan::Whole);
}

}  // namespace
}  // namespace frontend

// Which part of a frame must be drawn again, and which can stay as the last frame left it.
//
// The renderer keeps the last frame it drew in a texture the size of the output (the
// composition) and copies it to the output each frame. In between, only the output pixels
// that an item changing since the last frame covers (where it was, and where it is now) are
// drawn again: every item, clipped to that region, so that each pixel there is computed from
// all that covers it, exactly as drawing the frame whole computes it. A hint moving over the
// customer costs its own few pixels, not the room and the customer's many layers.
//
// Which items changed is told by a digest per item (what it shows and where, and the texture
// and texels its quads take); the output pixels an item covers, by the corners of the quads
// it drew. Items are told apart by their graphic: one that appears, goes, or moves in the
// drawing order is drawn again where it is and where it was. The composition also belongs to
// one output size, one reference screen and the atlas textures of its time (the key): a new
// atlas page redraws only what it brings, but anything else, or a graphic listed twice, and
// the frame is drawn whole (as when the regions cover over half the screen). This class holds
// only the decision; the renderer owns the texture.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace frontend {

// Output pixels [x0, x1) x [y0, y1), top-left origin.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    PixelRect grown(int by) const;
    bool operator==(const PixelRect&) const = default;
};

struct CompositionKey {
    int width = 0, height = 0;  // of the output
    float referenceW = 0, referenceH = 0;
    // Atlas textures let go so far: a texture made later may take a gone one's address, and
    // an item's digest knows its texture by address. (New pages alone change only the items
    // whose sprites they hold, and those items' digests say so.)
    std::uint64_t texturesGone = 0;
    bool operator==(const CompositionKey&) const = default;
};

// One item of a frame's draw list: which graphic, what it shows, the pixels it covers.
struct ItemMark {
    const void* graphic = nullptr;
    std::uint64_t digest = 0;
    PixelRect bounds;
};

class CompositionCache {
  public:
    enum class Plan { Whole, Region, Copy };
    struct Decision {
        Plan plan = Plan::Whole;
        std::vector<PixelRect> regions;  // Region: what to draw again, apart from each other
    };
    // Changes far apart are drawn as regions of their own, up to this many; more are drawn as
    // the one region around them all.
    static constexpr std::size_t kMaxRegions = 4;
    // Covered pixels may spread this far past the corners of a quad (filtering, rounding).
    static constexpr int kMargin = 2;

    // The plan for a frame of `items` on the output's `screen` (the part not in the bars).
    Decision plan(const std::vector<ItemMark>& items, const CompositionKey& key,
                  const PixelRect& screen) const;
    // How many of the first `items` are the last frame's, unchanged (none without a last
    // frame of this key).
    std::size_t unchangedLead(const std::vector<ItemMark>& items, const CompositionKey& key) const;
    // The composition now holds the frame of `items`.
    void drawn(const std::vector<ItemMark>& items, const CompositionKey& key);
    void drop() { held_ = false; }

  private:
    bool held_ = false;
    std::vector<ItemMark> last_;
    std::unordered_map<const void*, std::size_t> lastIndex_;  // of last_, by graphic
    bool lastListedTwice_ = false;
    CompositionKey key_;
};

}  // namespace frontend

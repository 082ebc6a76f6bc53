// The scratch mask: an 8-bit texel grid recording how much of a surface has been rubbed.
//
// 0 shows the surface at that texel, 255 hides it. Brush stamps add into the mask or
// subtract from it, saturating. The mask keeps the exact integer sum of its counted texels
// up to date as each stamp changes them, so progress costs nothing per frame; full-mask
// operations (fill, the recount, the check reduction) run at memory speed.
//
// Rows run bottom to top: texel (x, y) is data()[y * width() + x], with (0, 0) at the
// surface's lower left, as image positions are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace game {

// A one-channel 8-bit image: a brush's strength, or a surface picture's alpha.
//
// Copies share their texels, which never change while shared: a write gives the image texels
// of its own first. So whoever keeps texelsHandle() (a mask's tables made from a brush) knows
// the texels behind it are still those it saw.
struct AlphaImage {
    int width = 0, height = 0;

    static AlphaImage filled(int width, int height, std::uint8_t value);
    // An image of the given texels (width * height, row-major, row 0 at the bottom).
    static AlphaImage of(int width, int height, std::vector<std::uint8_t> texels);
    bool valid() const {
        return texels_ && width > 0 && height > 0 &&
               texels_->size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    // Texel (x, y); 0 outside the image.
    std::uint8_t at(int x, int y) const;
    // Sets texel (x, y); nothing outside the image.
    void set(int x, int y, std::uint8_t value);
    // All texels, row-major, row 0 at the bottom; empty when there are none.
    std::span<const std::uint8_t> texels() const {
        return texels_ ? std::span<const std::uint8_t>(*texels_) : std::span<const std::uint8_t>();
    }
    // The texels as they are now, shared: their contents stay as they are while held.
    std::shared_ptr<const std::vector<std::uint8_t>> texelsHandle() const { return texels_; }

  private:
    std::shared_ptr<std::vector<std::uint8_t>> texels_;
};

// A texel rectangle, half-open: [x0, x1) x [y0, y1).
struct MaskRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return empty() ? 0 : x1 - x0; }
    int height() const { return empty() ? 0 : y1 - y0; }
    // Grows this rectangle to cover `r` as well (an empty `r` changes nothing).
    void include(const MaskRect& r);
    bool operator==(const MaskRect&) const = default;
};

enum class MaskBlend : std::uint8_t {
    Add,       // mask + brush, saturating at 255
    Subtract,  // mask - brush, saturating at 0
};

class ScratchMask {
  public:
    ScratchMask() = default;
    // A mask of width x height texels, all 0, every texel counted. Negative sizes are 0.
    ScratchMask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t texelCount() const { return texels_.size(); }
    std::span<const std::uint8_t> texels() const { return texels_; }
    const std::uint8_t* data() const { return texels_.data(); }
    // Texel (x, y); 0 outside the mask.
    std::uint8_t at(int x, int y) const;

    // --- which texels progress counts
    // Every texel (the default).
    void countAll();
    // Only texels where `alpha`, sampled at the texel centre (nearest texel, the image
    // stretched over the mask), is above cutOff (0..1). An invalid image counts nothing.
    void countWhereAlphaAbove(const AlphaImage& alpha, float cutOff);
    bool countsAll() const { return countMask_.empty(); }
    bool counted(int x, int y) const;
    std::uint64_t countedTexels() const { return counted_; }

    // --- writes (each one grows the dirty rectangle)
    // Sets every texel to `value`.
    void fill(std::uint8_t value);
    void clear() { fill(0); }
    // Copies `image` into the mask, stretched to it (nearest texel). An invalid image
    // changes nothing.
    void copyFrom(const AlphaImage& image);
    // Stamps `brush` stretched over [x, x + w) x [y, y + h), in texel units: every texel whose
    // centre lies inside takes the nearest brush texel, added or subtracted (saturating).
    // Clipped to the mask; a non-finite or empty rectangle or an invalid brush stamps nothing.
    // Returns whether any texel of the mask was covered.
    bool stamp(const AlphaImage& brush, float x, float y, float w, float h, MaskBlend blend);

    struct Place {
        float x = 0, y = 0, w = 0, h = 0;  // texel units, as for stamp()
    };
    // Several stamps of one brush (one segment's stamps), with the same result as stamping
    // them one after another: saturating adds (or subtracts) of one direction may be summed
    // in any order. Stamps of the brush's own size that follow each other along a row are
    // summed from the brush rows' prefix sums and written once per texel.
    void stampAll(const AlphaImage& brush, std::span<const Place> places, MaskBlend blend);

    // Stamps at integer origins (ox + i, oy), i < len (used by stampAll).
    struct StampRun {
        int ox, oy, len;
    };

    // --- progress
    // Sum of the counted texels (0..255 each), kept up to date by every write.
    std::uint64_t sum() const { return sum_; }
    // The same sum by reducing the whole mask (for checks and comparison).
    std::uint64_t recomputeSum() const;
    // The mean of the counted texels as an 8-bit value, rounded to nearest (0 when nothing
    // is counted), and that value over 255.
    std::uint8_t progressByte() const { return quantisedMean(sum_, counted_); }
    float progress() const { return static_cast<float>(progressByte()) / 255.0f; }
    static std::uint8_t quantisedMean(std::uint64_t sum, std::uint64_t count);

    // --- what changed since the renderer last looked
    const MaskRect& dirty() const { return dirty_; }
    // Returns the changed rectangle and starts a new one.
    MaskRect takeDirty();

  private:
    bool stampRuns(const AlphaImage& brush, std::span<const Place> places, MaskBlend blend);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> texels_;
    std::vector<std::uint8_t> countMask_;  // 0xFF counted, 0 not; empty when all count
    std::vector<std::uint8_t> gather_;     // one resampled brush row
    // The brush texels and size the two tables below were made for.
    std::shared_ptr<const std::vector<std::uint8_t>> runBrush_;
    int runBrushWidth_ = 0, runBrushHeight_ = 0;
    std::vector<std::uint16_t> runPrefix_;  // its rows' prefix sums, clamped margins
    std::vector<StampRun> runs_;            // one segment's runs
    std::vector<int> rowRuns_;              // those that reach the row being stamped
    std::uint64_t counted_ = 0;
    std::uint64_t sum_ = 0;
    MaskRect dirty_;
};

}  // namespace game

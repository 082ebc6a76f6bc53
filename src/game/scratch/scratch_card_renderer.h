// The stamper: stamps the brush into the scratch mask, singly or along a segment, and fills
// the mask with one value.
//
// Positions are in image units with (0, 0) at the surface's lower left. A stamp centred on
// p covers, in mask coordinates 0..1, x = (p.x - bw * 0.5 * sx) / imageSize.x, width
// sx * bw / imageSize.x (and the same for y), for a brush of bw x bh pixels at scale
// (sx, sy). A stamp is drawn only when one of its corners lies inside the unit square.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_mask.h"
#include "game/scratch/scratch_types.h"

namespace game {

// What one stamp is drawn with.
struct StampBrush {
    const AlphaImage* image = nullptr;  // strength per texel; none: nothing is stamped
    eng::Vec2 scale{1, 1};
    MaskBlend blend = MaskBlend::Add;
};

// A stamp's rectangle in mask coordinates (0..1 across the surface).
struct StampRect {
    float x = 0, y = 0, width = 0, height = 0;
    // Whether one of the four corners lies inside the unit square [0, 1) x [0, 1).
    bool anyCornerInside() const;
};

class ScratchCardRenderer {
  public:
    // A stamper for a surface of imageSize image units; the mask has
    // (imageSize / quality) texels per axis, each quotient truncated (negative: 0).
    ScratchCardRenderer(eng::Vec2 imageSize, Quality quality);

    // Something was drawn since the flag was last cleared.
    bool IsScratched = false;
    // The surface picture drawn through the mask (the surface shows where the mask is 0).
    eng::SpriteId surfacePicture;

    // How many draws (stamps that passed the bounds test, fills) this stamper has made.
    std::uint64_t draws() const { return draws_; }

    eng::Vec2 imageSize() const { return imageSize_; }
    Quality quality() const { return quality_; }
    // The mask, shared with the materials that read it.
    const std::shared_ptr<ScratchMask>& mask() const { return mask_; }
    // The mask rectangle changed since the last call (the part to upload), and a new start.
    MaskRect takeDirty() { return mask_->takeDirty(); }
    // Replaces the mask by a new one of the current size (all 0).
    void recreateMask();

    // The rectangle of a stamp centred on `position`; none for a brush without pixels or a
    // surface of no size.
    std::optional<StampRect> stampRect(eng::Vec2 position, const StampBrush& brush) const;
    // Number of stamps along a segment: integer part of its length over the quality value.
    int lineStampCount(eng::Vec2 start, eng::Vec2 end) const;

    // One stamp at `position`; sets IsScratched when it passes the bounds test.
    void ScratchHole(eng::Vec2 position, const StampBrush& brush);
    // Stamps k = 0 .. n - 1 at start + (end - start) * k / n (the end itself is not stamped);
    // sets IsScratched when any passes the bounds test.
    void ScratchLine(eng::Vec2 start, eng::Vec2 end, const StampBrush& brush);
    // Sets every texel (255: the surface fully erased, 0: fully shown).
    void FillRenderTextureWithColor(std::uint8_t value);

  private:
    bool stampAt(eng::Vec2 position, const StampBrush& brush);

    eng::Vec2 imageSize_;
    Quality quality_;
    std::shared_ptr<ScratchMask> mask_;
    std::uint64_t draws_ = 0;
    std::vector<ScratchMask::Place> places_;  // one segment's stamps
};

}  // namespace game

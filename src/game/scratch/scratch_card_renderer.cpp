/*
 * Works out where brush stamps fall in the mask and draws them there. A position in image units
 * becomes a 0..1 rectangle in stampRect, is scaled to texels, and goes to the mask singly from
 * stampAt or as a batch from ScratchLine. Each successful draw raises draws_ and sets IsScratched.
 */
#include "game/scratch/scratch_card_renderer.h"

#include <climits>
#include <cmath>

namespace game {

namespace {

// Truncates: a side of 101 at a quality value of 2 gives 50 texels. The upper cap keeps the cast
// within int range.
int maskSide(float imageSide, Quality quality) {
    const double d = static_cast<double>(imageSide) / qualityValue(quality);
    if (!(d >= 1.0)) return 0;       // also NaN
    if (d >= 32768.0) return 32768;  // far beyond any picture of the game
    return static_cast<int>(d);
}

bool insideUnit(float x, float y) {
    return x >= 0 && x < 1 && y >= 0 && y < 1;
}

}  // namespace

bool StampRect::anyCornerInside() const {
    return insideUnit(x, y) || insideUnit(x + width, y) || insideUnit(x, y + height) ||
           insideUnit(x + width, y + height);
}

ScratchCardRenderer::ScratchCardRenderer(eng::Vec2 imageSize, Quality quality)
    : imageSize_(imageSize), quality_(quality) {
    recreateMask();
}

void ScratchCardRenderer::recreateMask() {
    // This is a new object, so whoever still holds the old pointer keeps the old mask until it is
    // given this one.
    mask_ = std::make_shared<ScratchMask>(maskSide(imageSize_.x, quality_),
                                          maskSide(imageSize_.y, quality_));
}

std::optional<StampRect> ScratchCardRenderer::stampRect(eng::Vec2 p,
                                                        const StampBrush& brush) const {
    if (!brush.image || !brush.image->valid()) return std::nullopt;
    if (!(imageSize_.x > 0) || !(imageSize_.y > 0)) return std::nullopt;
    const float bw = static_cast<float>(brush.image->width);
    const float bh = static_cast<float>(brush.image->height);
    StampRect r;
    // A brush 40 wide at scale 1, centred on 100 in an image 200 wide, gives x = (100 - 20) / 200
    // = 0.4 and width 0.2.
    r.x = (p.x - bw * 0.5f * brush.scale.x) / imageSize_.x;
    r.y = (p.y - bh * 0.5f * brush.scale.y) / imageSize_.y;
    r.width = brush.scale.x * bw / imageSize_.x;
    r.height = brush.scale.y * bh / imageSize_.y;
    return r;
}

int ScratchCardRenderer::lineStampCount(eng::Vec2 start, eng::Vec2 end) const {
    const float len = (end - start).length();
    if (!(len >= 1.0f)) return 0;  // also NaN
    const int whole = len >= static_cast<float>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(len);
    // Length 10.9 at a quality value of 4 gives 10 / 4 = 2 stamps, at t = 0 and 0.5; a segment
    // shorter than the quality value gives none.
    return whole / qualityValue(quality_);
}

bool ScratchCardRenderer::stampAt(eng::Vec2 position, const StampBrush& brush) {
    const auto r = stampRect(position, brush);
    if (!r || !r->anyCornerInside()) return false;
    const float w = static_cast<float>(mask_->width());
    const float h = static_cast<float>(mask_->height());
    mask_->stamp(*brush.image, r->x * w, r->y * h, r->width * w, r->height * h, brush.blend);
    ++draws_;
    return true;
}

void ScratchCardRenderer::ScratchHole(eng::Vec2 position, const StampBrush& brush) {
    if (stampAt(position, brush)) IsScratched = true;
}

void ScratchCardRenderer::ScratchLine(eng::Vec2 start, eng::Vec2 end, const StampBrush& brush) {
    const int n = lineStampCount(start, end);
    const eng::Vec2 d = end - start;
    const float w = static_cast<float>(mask_->width());
    const float h = static_cast<float>(mask_->height());
    places_.clear();
    for (int k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        const auto r = stampRect(start + d * t, brush);
        if (!r || !r->anyCornerInside()) continue;
        places_.push_back({r->x * w, r->y * h, r->width * w, r->height * h});
    }
    // Also guards the dereference below: a place is stored only after stampRect has accepted the
    // brush image.
    if (places_.empty()) return;
    // All stamps of a segment in one pass, as one mesh would draw them.
    mask_->stampAll(*brush.image, places_, brush.blend);
    draws_ += places_.size();
    IsScratched = true;
}

void ScratchCardRenderer::FillRenderTextureWithColor(std::uint8_t value) {
    mask_->fill(value);
    // A fill counts as one draw whatever the value, even if the mask already held it.
    ++draws_;
    IsScratched = true;
}

}  // namespace game

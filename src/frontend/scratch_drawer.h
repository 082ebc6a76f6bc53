// Draws the scratch surfaces through their masks: a surface shows where its mask is 0 and is
// hidden where it is 255 (alpha = picture alpha x (255 - mask) / 255), in the drawing order
// like any picture.
//
// Each mask has a texture of its picture's kept part (a trimmed sprite's visible pixels: the
// mask stretches over the whole picture), holding the picture with that alpha; the drawer keeps
// the picture itself (taken from the sprite registry, not copied), and the atlas need not hold
// it. A frame recomputes and uploads only the picture pixels over the mask rectangle that changed
// since the last frame (the mask's dirty rectangle); a new mask, a resized one or another picture
// builds the whole texture once.
//
// Carriers: a canvas picture with a ScratchImageMaterial next to it (drawn with the
// picture's rectangle, colour and fill), and the world sprite ScratchSprite (its picture's
// pixel size over pixelsPerUnit, centred). A carrier whose material has no mask yet shows
// its picture plainly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/renderer.h"
#include "frontend/sdl_handles.h"
#include "frontend/sprites.h"

namespace game {
class ScratchMask;
}

namespace frontend {

class ScratchDrawer {
  public:
    explicit ScratchDrawer(SpriteRegistry& sprites) : sprites_(sprites) {}
    ScratchDrawer(const ScratchDrawer&) = delete;
    ScratchDrawer& operator=(const ScratchDrawer&) = delete;

    // True when the item is a scratch carrier and was drawn here.
    bool draw(Renderer& renderer, const eng::DrawItem& item);
    // Whether the item is a carrier drawn through its mask, from the drawer's own pixels.
    static bool ownPixels(const eng::DrawItem& item);
    // Mixes a carrier's mask into a frame digest: a mask with changes not yet drawn makes
    // the frame differ. True for carriers.
    bool digest(const eng::DrawItem& item, std::uint64_t& h) const;

    // Picture pixels sent to textures so far (each full build, each changed rectangle).
    std::uint64_t uploadedPixels() const { return uploaded_; }
    // Masks with a texture now.
    std::size_t surfaceCount() const { return surfaces_.size(); }

  private:
    struct Surface {
        std::weak_ptr<const game::ScratchMask> mask;
        const game::ScratchMask* key = nullptr;
        std::string sprite;
        int generation = -1;  // of the sprite registry the picture was taken from
        int maskWidth = 0, maskHeight = 0;
        int width = 0, height = 0;       // the picture's kept pixels
        Placement placement;             // where they lie in the whole picture
        std::vector<std::uint8_t> rgba;  // the picture, rows top to bottom
        std::vector<int> column;         // picture column -> mask column
        std::vector<int> row;            // picture row (top down) -> mask row (bottom up)
        TexturePtr texture;
    };

    // The surface of `mask` with `sprite`, brought up to date; nullptr when the picture
    // cannot be had.
    Surface* update(Renderer& renderer, const std::shared_ptr<const game::ScratchMask>& mask,
                    const std::string& sprite, const std::string& where);
    // Takes the picture and the mask's size into `s` (a texture of the picture's size).
    bool build(Renderer& renderer, Surface& s, const game::ScratchMask& mask, Image& image,
               const Placement& placement, const std::string& sprite, const std::string& where);
    // The texture region of a surface: its kept part in the whole picture.
    static TextureRegion regionOf(const Surface& s);
    // Recomputes and uploads the picture pixels [x0, x1) x [y0, y1) (rows top down).
    void refresh(Surface& s, const game::ScratchMask& mask, int x0, int y0, int x1, int y1);

    SpriteRegistry& sprites_;
    std::vector<Surface> surfaces_;
    std::vector<std::uint8_t> upload_;  // the rectangle being sent
    static constexpr std::size_t kKeptUploadBytes = 1u << 20;
    std::uint64_t uploaded_ = 0;
};

// Registers a scratch drawer with the renderer, which keeps it (and its textures) as long as
// it lives, and returns it.
ScratchDrawer& addScratchDrawer(Renderer& renderer);

}  // namespace frontend

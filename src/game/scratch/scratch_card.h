// A scratch surface: owns the mask, the mode, the input sampler and the stamper, and maps
// pointer positions to image positions (with the tool tip offset DragPoint).
//
// Image positions are in the surface picture's units with (0, 0) at its lower left.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/camera.h"
#include "game/scratch/mesh_generator.h"
#include "game/scratch/scratch_card_input.h"
#include "game/scratch/scratch_card_renderer.h"
#include "game/scratch/scratch_materials.h"
#include "game/scratch/scratch_types.h"

namespace game {

class ScratchCardManager;

class ScratchCard : public eng::Component {
  public:
    ENG_COMPONENT(ScratchCard)

    eng::Ref<eng::Camera> MainCamera;
    eng::Ref<eng::GameObject> Surface;  // the visible carrier (set by the manager)
    Quality RenderTextureQuality = Quality::High;
    std::shared_ptr<BrushMaterial> Eraser;
    std::shared_ptr<ProgressMaterial> Progress;
    std::shared_ptr<SurfaceMaterial> ScratchSurface;
    eng::Vec2 BrushScale{1, 1};
    bool InputEnabled = true;  // gates all input sampling
    eng::Ref<ScratchCardManager> cardManager;
    eng::Ref<eng::GameObject> DragPoint;  // tool tip; its local position offsets the mapping
    bool canReset = false;                // forget stored positions on the next frame

    ScratchMode Mode() const { return mode_; }
    // Stores the mode and sets the brush's blend: 0 (add) for Erase, 2 (subtract) for Restore.
    void setMode(ScratchMode mode);

    bool IsScratching() const { return input_ && input_->IsScratching(); }
    bool IsScratched() const { return renderer_ && renderer_->IsScratched; }
    void setIsScratched(bool on);
    // Counts every draw into the mask (stamps that pass the bounds test, fills), so that a
    // reader can tell that something was drawn since it last looked.
    std::uint64_t drawSerial() const { return serial_ + (renderer_ ? renderer_->draws() : 0); }

    // The mask: 255 everywhere (surface fully erased) / 0 everywhere (fully shown).
    void FillInstantly();
    void ClearInstantly();
    void Clear() { setIsScratched(true); }
    // A new mask of the current size, bound to the materials.
    void ResetRenderTexture();
    // Stamps directly (image units).
    void ScratchHole(eng::Vec2 position);
    void ScratchLine(eng::Vec2 start, eng::Vec2 end);

    // Screen position to image position: the orthographic (or overlay) path, or the camera
    // ray through the surface plane.
    eng::Vec2 GetScratchPosition(eng::Vec2 screenPosition) const;
    // The perspective path for one ray: (0, 0) when the ray misses the plane in front of it.
    eng::Vec2 GetScratchPositionFromRay(const eng::Ray& ray) const;

    // A copy of the mask; nullptr before the card started.
    std::unique_ptr<ScratchMask> GetScratchTexture() const;
    // Starts the card again, fills (manager mode Restore) or clears (Erase) the mask, then
    // copies `texture` into it (stretched to the mask).
    void SetScratchTexture(const AlphaImage& texture);

    // The mask, the stamper and the sampler; empty before the card started.
    const ScratchMask* RenderTexture() const {
        return renderer_ ? renderer_->mask().get() : nullptr;
    }
    ScratchCardRenderer* renderer() const { return renderer_.get(); }
    ScratchCardInput* input() const { return input_.get(); }
    bool started() const { return renderer_ != nullptr; }
    eng::Vec2 imageSize() const { return imageSize_; }
    eng::Vec2 boundsSize() const { return boundsSize_; }
    bool inOverlayCanvas() const { return overlay_; }

    void Start() override;
    void Update() override;
    // The card's frame: sampling and stamping, at most once per frame number.
    void processFrame();

  private:
    bool startSurface();
    void bindMask();
    StampBrush brush() const;
    void stampHole(eng::Vec2 position);
    void stampLine(eng::Vec2 start, eng::Vec2 end);

    ScratchMode mode_ = ScratchMode::Erase;
    std::unique_ptr<ScratchCardInput> input_;
    std::unique_ptr<ScratchCardRenderer> renderer_;
    std::optional<Triangle> triangle_;
    eng::Vec2 boundsSize_, imageSize_;
    bool overlay_ = false;
    std::optional<std::uint64_t> lastFrame_;
    std::uint64_t serial_ = 0;  // flag sets and the draws of earlier stampers
};

}  // namespace game

// The set-up of one scratch surface: materials, brush, mode and which carrier shows it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/camera.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_materials.h"
#include "game/scratch/scratch_types.h"

namespace game {

class ScratchCard;

class ScratchCardManager : public eng::Component {
  public:
    ENG_COMPONENT(ScratchCardManager)

    eng::Ref<eng::Camera> MainCamera;  // empty: the scene's main camera
    ScratchCardRenderType RenderType = ScratchCardRenderType::SpriteRenderer;
    eng::SpriteId ScratchSurfaceSprite;
    bool ScratchSurfaceSpriteHasAlpha = false;  // selects the cut-off progress
    float MaskProgressCutOffValue = 0.33f;
    eng::SpriteId EraseTexture;  // the brush
    eng::Vec2 EraseTextureScale{1, 1};
    eng::Ref<ScratchCard> Card;
    ScratchMode Mode = ScratchMode::Erase;
    eng::Ref<eng::GameObject> SpriteCard, ImageCard;
    std::shared_ptr<BrushMaterial> eraserMaterial;

    // Makes `texture` the brush.
    void SetEraseTexture(const eng::SpriteId& texture);
    // A new mask for the card.
    void ResetScratchCard();

    void Awake() override;

  private:
    void showCarrier(ScratchCard& card, std::shared_ptr<SurfaceMaterial> surface);
};

}  // namespace game

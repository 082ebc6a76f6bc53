// What a scratch surface is drawn with, and the two carriers that show it.
//
// Materials are shared: the set-up makes them, the card and the carrier hold them, and the
// mask bound into them is replaced when the card recreates its mask.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_mask.h"

namespace game {

// The surface: its picture, shown where the mask ("_MaskTex") is 0 and hidden where it is 255.
struct SurfaceMaterial {
    eng::SpriteId mainTexture;
    std::shared_ptr<const ScratchMask> maskTex;
};

// The brush: its picture and the blend ("_BlendOpValue" 0 adds into the mask, 2 subtracts).
struct BrushMaterial {
    eng::SpriteId mainTexture;
    int blendOpValue = 0;
};

// The progress pass: the mean of the mask ("_MainTex"); the cut-off variant counts only the
// texels where the surface picture ("_SourceTex") has alpha above "_CutOff".
struct ProgressMaterial {
    bool cutOffVariant = false;
    float cutOff = 0.33f;
    std::shared_ptr<const ScratchMask> mainTex;
    eng::SpriteId sourceTex;
};

// A world sprite carrying a scratch surface (its local bounds: the picture's pixel size over
// pixelsPerUnit, centred on the object).
class ScratchSprite : public eng::Graphic {
  public:
    ENG_COMPONENT(ScratchSprite)
    eng::SpriteId sprite;
    std::shared_ptr<SurfaceMaterial> material;
    float pixelsPerUnit = 100.0f;
};

// The surface material of a canvas picture (the eng::Picture on the same object).
class ScratchImageMaterial : public eng::Component {
  public:
    ENG_COMPONENT(ScratchImageMaterial)
    std::shared_ptr<SurfaceMaterial> material;
};

}  // namespace game

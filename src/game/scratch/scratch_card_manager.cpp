/*
 * Equips a scratch card with its camera, materials, brush scale and mode, then puts the surface
 * picture on one of two carriers. Awake does the set-up and ends in showCarrier, which gives the
 * carrier the same surface material object that the card holds. That sharing lets a mask set on
 * the card's material show on the carrier.
 */
#include "game/scratch/scratch_card_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_mask.h"

namespace game {

namespace {

// A tagged object without a camera does not end the search: the world's own lookup is the
// fallback, and its result may be null.
eng::Camera* sceneMainCamera(eng::World& world) {
    if (eng::GameObject* o = world.findWithTag("MainCamera"))
        if (auto* c = o->get<eng::Camera>()) return c;
    return world.findComponent<eng::Camera>();
}

}  // namespace

void ScratchCardManager::SetEraseTexture(const eng::SpriteId& texture) {
    // When Awake made this material, the card's Eraser is the same object, so a new texture
    // reaches the card without another assignment.
    if (!eraserMaterial) eraserMaterial = std::make_shared<BrushMaterial>();
    eraserMaterial->mainTexture = texture;
}

void ScratchCardManager::ResetScratchCard() {
    if (ScratchCard* card = Card.get())
        card->ResetRenderTexture();
    else
        log().write("ScratchCard is null!");
}

void ScratchCardManager::Awake() {
    ScratchCard* card = Card.get();
    if (!card) {
        log().write("ScratchCard is null!");
        return;
    }
    // The camera and the materials are filled in only where the card has none, so values set on
    // the card beforehand win. Brush scale and mode are overwritten regardless.
    if (!card->MainCamera) card->MainCamera = MainCamera ? MainCamera : sceneMainCamera(world());
    if (!card->ScratchSurface) {
        card->ScratchSurface = std::make_shared<SurfaceMaterial>();
        card->ScratchSurface->mainTexture = ScratchSurfaceSprite;
    }
    if (!card->Eraser) {
        eraserMaterial = std::make_shared<BrushMaterial>();
        eraserMaterial->mainTexture = EraseTexture;
        card->Eraser = eraserMaterial;
    }
    card->BrushScale = EraseTextureScale;
    card->setMode(Mode);
    if (!card->Progress) {
        card->Progress = std::make_shared<ProgressMaterial>();
        card->Progress->cutOffVariant = ScratchSurfaceSpriteHasAlpha;
        // Without alpha the material keeps its own default cut-off.
        if (ScratchSurfaceSpriteHasAlpha) card->Progress->cutOff = MaskProgressCutOffValue;
    }
    card->cardManager = this;
    // Until the card starts (next frame) and makes the mask of its size, the carrier draws
    // through a one-texel mask in the state the surface first shows: a surface to restore
    // shows nothing yet, one to erase shows whole.
    if (!card->started() && !card->ScratchSurface->maskTex) {
        auto first = std::make_shared<ScratchMask>(1, 1);
        if (Mode == ScratchMode::Restore) first->fill(255);
        card->ScratchSurface->maskTex = std::move(first);
    }
    showCarrier(*card, card->ScratchSurface);
}

void ScratchCardManager::showCarrier(ScratchCard& card, std::shared_ptr<SurfaceMaterial> surface) {
    const bool sprite = RenderType == ScratchCardRenderType::SpriteRenderer;
    eng::GameObject* shown = sprite ? SpriteCard.get() : ImageCard.get();
    eng::GameObject* hidden = sprite ? ImageCard.get() : SpriteCard.get();
    // The other carrier is hidden before the chosen one is checked, so a missing carrier leaves
    // neither switched on by this call.
    if (hidden) hidden->SetActive(false);
    if (!shown) {
        log().write(std::string("ScratchCardManager: no ") + (sprite ? "SpriteCard" : "ImageCard") +
                    " on " + gameObject().path());
        return;
    }
    shown->SetActive(true);
    card.Surface = shown;
    if (sprite) {
        auto* r = shown->get<ScratchSprite>();
        if (!r) {
            log().write("ScratchCardManager: SpriteCard " + shown->path() +
                        " has no sprite renderer");
            return;
        }
        r->sprite = ScratchSurfaceSprite;
        r->material = std::move(surface);
    } else {
        auto* picture = shown->get<eng::Picture>();
        if (!picture) {
            log().write("ScratchCardManager: ImageCard " + shown->path() + " has no picture");
            return;
        }
        picture->sprite = ScratchSurfaceSprite;
        auto* m = shown->get<ScratchImageMaterial>();
        // The image carrier gets its material holder on demand, whereas a sprite carrier must
        // already have its renderer.
        if (!m) m = &shown->add<ScratchImageMaterial>();
        m->material = std::move(surface);
    }
}

}  // namespace game

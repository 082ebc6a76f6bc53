/*
 * Carries out the small steps a makeover choice is built from: putting a sprite on a picture,
 * playing a praise, bringing the next button in, and preparing or clearing the scratch surface.
 * The functions keep no state between calls. What they need comes in as arguments, and the owner
 * gives them the world, with its random numbers and tweens, and the name for a log line. Missing
 * pieces are dealt with inside each step, so a caller can run several in a row without testing
 * results in between.
 */
#include "game/makeover/makeover_steps.h"

#include <string>

#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "game/makeover/color_section.h"
#include "game/makeover/next_button_guard.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/shell/sound_index.h"
#include "game/treatment/shared/scene_steps.h"

namespace game {

// Returns nullptr outside 0 to kColorCount - 1, so test the result before building a string from
// it. The names follow ColorSection order; raising kColorCount without adding a name would leave a
// null last entry.
const char* colorName(int index) {
    static constexpr const char* kNames[kColorCount] = {"Black",  "Blue",   "Brown", "Green",
                                                        "Orange", "Purple", "Red"};
    if (index < 0 || index >= kColorCount) return nullptr;
    return kNames[index];
}

}  // namespace game

namespace game::makeover {

namespace ts = game::treatment;

bool showEntry(const eng::Component& owner, eng::Picture* image,
               const std::vector<eng::SpriteId>& sprites, int index, std::string_view listName) {
    // The negative test comes first because the cast would turn -1 into a huge number. With three
    // sprites, index 3 is refused since 3 >= 3.
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) {
        ts::missing(owner, std::string(listName) + "[" + std::to_string(index) + "]");
        return false;
    }
    if (!image) return false;
    image->sprite = sprites[static_cast<std::size_t>(index)];
    return true;
}

void showItem(const eng::Component& owner, const ItemSelected& item, int index,
              std::string_view field) {
    eng::Picture* image = ts::need(owner, item.change_Image, std::string(field) + ".change_Image");
    if (!image) return;
    // The picture is switched on before the index is checked, so a missing sprite still leaves the
    // part visible, with the sprite it had before.
    image->gameObject().SetActive(true);
    showEntry(owner, image, item.change_Image_Sp, index, std::string(field) + ".change_Image_Sp");
}

void hideItem(const eng::Component& owner, const ItemSelected& item, std::string_view field) {
    if (eng::Picture* image =
            ts::need(owner, item.change_Image, std::string(field) + ".change_Image"))
        image->gameObject().SetActive(false);
}

int playPraise(const eng::Component& owner) {
    // The + 1 keeps kPraiseLast itself in the draw.
    const int index = owner.world().random().range(sound::kPraiseFirst, sound::kPraiseLast + 1);
    ts::playOneShot(owner, index);
    return index;
}

void slideInNext(const eng::Component& owner, eng::GameObject* next) {
    if (!next) {
        ts::missing(owner, "next_btn");
        return;
    }
    next->SetActive(true);
    eng::tweens(owner.world())
        .moveLocal(*next, {kNextX, kNextY, 0}, kNextSlide)
        .setEase(eng::Ease::Linear);
    // The guard is optional. It is armed as the slide starts, not when it ends, so a press while
    // the button is still moving in already counts.
    if (auto* guard = next->get<NextButtonGuard>()) guard->ShownAgain();
}

void setSurfacePicture(const eng::Component& owner, ScratchCardManager* surface,
                       const eng::SpriteId& sprite) {
    if (!surface) {
        ts::missing(owner, "_scratch");
        return;
    }
    surface->ScratchSurfaceSprite = sprite;
    // Walks pointers to the two references, so neither is copied. A carrier that is empty or has
    // no picture is passed over without a log line.
    for (const auto* carrier : {&surface->SpriteCard, &surface->ImageCard})
        if (eng::GameObject* obj = carrier->get())
            if (auto* picture = obj->get<eng::Picture>()) picture->sprite = sprite;
}

eng::Picture* surfaceCardPicture(const eng::Component& owner, ScratchCardManager* surface) {
    if (!surface) {
        ts::missing(owner, "_scratch");
        return nullptr;
    }
    eng::GameObject* card = ts::need(owner, surface->SpriteCard, "_scratch.SpriteCard");
    eng::Picture* picture = card ? card->get<eng::Picture>() : nullptr;
    // Testing card as well keeps this to one line per cause: an empty SpriteCard has already gone
    // through need above.
    if (card && !picture) ts::missing(owner, "the picture of _scratch.SpriteCard");
    return picture;
}

// Only starts the two tweens, which then run side by side. It returns at once, so a caller that
// depends on the end must wait for the same number of seconds itself.
void steamPasteAway(const eng::Component& owner, ScratchCardManager* surface,
                    const eng::Ref<eng::Picture>& fillbar, float seconds) {
    auto& tw = eng::tweens(owner.world());
    if (eng::Picture* card = surfaceCardPicture(owner, surface))
        tw.fade(*card, 0.0f, seconds).setEase(eng::Ease::Linear);
    if (eng::Picture* bar = ts::need(owner, fillbar, "fillbar"))
        tw.fill(*bar, 1.0f, seconds).setEase(eng::Ease::Linear);
}

void showAndRestart(eng::GameObject* obj, std::string_view id) {
    // There is no owner here to name in the log, so a null object is passed over silently.
    if (!obj) return;
    obj->SetActive(true);
    ts::restartPreset(obj, id);
}

}  // namespace game::makeover

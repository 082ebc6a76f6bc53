/*
 * Runs the boy's makeover from panel to panel. Each choice updates his pictures and ends in
 * OnComplete, directly or, for a colour, once the steamer has finished; that brings the next
 * button in. Pressing it starts ChangeContent for the following panel, or the before/after
 * comparison once isAllOk is set. Unlike the girl's, this class keeps the panel counter, the next
 * button and isAllOk itself, and only the isad flag is the manager's. The hair must be picked
 * before the colour, because hair_Index selects the entry in every colour list.
 */
#include "game/makeover/item_selection.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/makeover/makeover_steps.h"
#include "game/makeover/reveal.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/sound_index.h"
#include "game/shell/sound_manager.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/shared/scene_steps.h"

namespace game {

namespace ts = game::treatment;
namespace mk = game::makeover;

// In ColorSection order, because OnColorClick uses the button's index as the position.
// kColorListNames below has to keep the same order.
std::array<const std::vector<eng::SpriteId>*, kColorCount> ItemSelection::colorLists() const {
    return {&black_Hair,  &blue_Hair,   &brown_Hair, &green_Hair,
            &orange_Hair, &purple_Hair, &red_Hair};
}

namespace {
constexpr std::array<const char*, kColorCount> kColorListNames = {
    "black_Hair",  "blue_Hair",   "brown_Hair", "green_Hair",
    "orange_Hair", "purple_Hair", "red_Hair"};
}

void ItemSelection::OnClickHair(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    eng::Picture* actual = ts::need(*this, actual_Hair, "actual_Hair");
    if (actual) actual->gameObject().SetActive(true);
    if (eng::Picture* def = ts::need(*this, default_Hair, "default_Hair"))
        def->gameObject().SetActive(false);
    mk::showEntry(*this, actual, black_Hair, index, "black_Hair");
    // The scratch surface takes the default picture of the chosen hair, so one index has to be
    // valid in both default_Hair_Sp and black_Hair. A missing entry is reported and the remaining
    // steps still run.
    if (index >= 0 && static_cast<std::size_t>(index) < default_Hair_Sp.size())
        mk::setSurfacePicture(*this, _scratch.get(),
                              default_Hair_Sp[static_cast<std::size_t>(index)]);
    else
        ts::missing(*this, "default_Hair_Sp[" + std::to_string(index) + "]");
    // Kept for OnColorClick: after hair 2, a tap on colour 4 shows orange_Hair[2]. Until a colour
    // is tapped, the coloured picture holds the black version of the same hair.
    hair_Index = index;
    mk::showEntry(*this, ts::need(*this, colored_Hair, "colored_Hair"), black_Hair, index,
                  "black_Hair");
    OnComplete();
}

// Doesn't call OnComplete: the colour still has to be steamed in, and the fade started by
// SteamerDelay calls it at its end. An index without a colour name leaves selected_color and the
// coloured hair unchanged, but the bowl and the list still move.
void ItemSelection::OnColorClick(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    if (const char* name = colorName(index)) {
        selected_color = static_cast<ColorSection>(index);
        log().write(name);
        const auto lists = colorLists();
        mk::showEntry(*this, ts::need(*this, colored_Hair, "colored_Hair"),
                      *lists[static_cast<std::size_t>(index)], hair_Index,
                      kColorListNames[static_cast<std::size_t>(index)]);
    }
    if (eng::Picture* scratchHair = ts::need(*this, sctatch_Color_Hair, "sctatch_Color_Hair"))
        scratchHair->gameObject().SetActive(true);
    mk::showItem(*this, _color, index, "_color");
    mk::showAndRestart(ts::need(*this, bowl, "bowl"), "In");
    if (eng::ScrollRect* list = ts::need(*this, itemScroller, "itemScroller"))
        ts::restartPreset(&list->gameObject(), "Out");
    // Noted now and acted on later, when OnComplete runs after the steaming and starts AdDelay.
    if (Customer_Manager* m = ts::need(*this, cm, "cm")) m->isad = true;
}

// The common path of the four worn parts; `field` is the name passed on to showItem along with the
// part.
void ItemSelection::wearable(ItemSelected& part, int index, const char* field, bool owesAd) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    mk::showItem(*this, part, index, field);
    // The flag has to be set before OnComplete, which reads it straight away to decide whether
    // AdDelay starts.
    if (owesAd)
        if (Customer_Manager* m = ts::need(*this, cm, "cm")) m->isad = true;
    OnComplete();
}

void ItemSelection::OnClickShirt(int index) {
    wearable(_shirt, index, "_shirt", false);
}
void ItemSelection::OnClickBeard(int index) {
    wearable(_beard, index, "_beard", true);
}
void ItemSelection::OnClickCap(int index) {
    wearable(_cap, index, "_cap", false);
}
void ItemSelection::OnClickGlasses(int index) {
    wearable(_glasses, index, "_glasses", true);
}

// The index names a part and not a sprite: 0 beard, 1 cap, 2 glasses. Other values do nothing.
void ItemSelection::UnEquipItems(int index) {
    switch (index) {
        case 0:
            mk::hideItem(*this, _beard, "_beard");
            break;
        case 1:
            mk::hideItem(*this, _cap, "_cap");
            break;
        case 2:
            mk::hideItem(*this, _glasses, "_glasses");
            break;
        default:
            break;
    }
}

// Closes a choice according to the panel it was made on. Panel 1 gets no praise, and the last
// panel, kPanels - 1, hands the next button over to AllProcessComplete. The return there keeps the
// button from sliding in before that routine's wait is over.
void ItemSelection::OnComplete() {
    Customer_Manager* m = ts::need(*this, cm, "cm");
    if (m && m->isad) StartCoroutine(AdDelay(), "AdDelay");
    if (content_Index != 1) {
        sound_Index = mk::playPraise(*this);
        if (content_Index == kPanels - 1) {
            StartCoroutine(AllProcessComplete(), "AllProcessComplete");
            return;
        }
    }
    mk::slideInNext(*this, ts::need(*this, next_btn, "next_btn"));
}

eng::Routine ItemSelection::AdDelay() {
    co_await eng::WaitForSeconds{kAdWait};
    ts::askInterstitial(*this);
    // Cleared after the request, so later choices start no new AdDelay until one of them sets the
    // flag again.
    if (Customer_Manager* m = ts::need(*this, cm, "cm")) m->isad = false;
}

eng::Routine ItemSelection::SteamerDelay() {
    co_await eng::WaitForSeconds{kSteamerWait};
    // Started here with true and ended with false in the fade's callback, so the tool's sound
    // lasts as long as the steaming.
    if (auto* sound = SoundManager::Instance(world()))
        sound->PlayToolSound(sound::kToolSteamer, true);
    else
        ts::missing(*this, "SoundManager.Instance");
    auto& tw = eng::tweens(world());
    mk::steamPasteAway(*this, _scratch.get(), fillbar, kSteamTime);
    eng::Picture* colored = ts::need(*this, colored_Hair, "colored_Hair");
    if (!colored) co_return;
    eng::Ref<ItemSelection> self = this;
    // Linear and as long as the paste's removal, so both finish together. The callback resolves
    // the Ref again, since the makeover may have gone in the meantime.
    tw.fade(*colored, 1.0f, kSteamTime).setEase(eng::Ease::Linear).setOnComplete([self] {
        ItemSelection* is = self.get();
        if (!is) return;
        if (auto* sound = SoundManager::Instance(is->world()))
            sound->PlayToolSound(sound::kToolSteamer, false);
        if (Customer_Manager* m = ts::need(*is, is->cm, "cm"))
            ts::playRandomBurst(*is, m->task_P, is->particle_Index);
        // The deferred end of the colour choice. On panel 1 this plays no praise; it starts the
        // owed AdDelay and slides the next button in.
        is->OnComplete();
    });
}

void ItemSelection::OnclickNext() {
    ts::playOneShot(*this, sound::kButton);
    ts::restartPreset(ts::need(*this, next_btn, "next_btn"), "Out");
    // Leaving panel 1 ends the colouring: the tools go away, and the shirt picture comes back as
    // the apparel is hidden.
    if (content_Index == 1) {
        ts::restartPreset(ts::need(*this, steamer, "steamer"), "Up");
        ts::restartPreset(ts::need(*this, bowl, "bowl"), "Out");
        ts::setActive(ts::need(*this, emptybar, "emptybar"), false);
        if (eng::Picture* shirt = ts::need(*this, _shirt.change_Image, "_shirt.change_Image"))
            shirt->gameObject().SetActive(true);
        ts::setActive(ts::need(*this, apparel, "apparel"), false);
    }
    // The counter isn't raised here but at the end of ChangeContent, so the target is passed as
    // counter + 1. From panel 0 the call shows panel 1 and hides panel 0.
    if (!isAllOk) {
        StartCoroutine(ChangeContent(content_Index + 1, static_cast<float>(kPanelWait)),
                       "ChangeContent");
    } else {
        // The fade picture is made active before the comparison, which receives it as one of its
        // parts.
        if (eng::Picture* fade = ts::need(*this, fade_Image, "fade_Image"))
            fade->gameObject().SetActive(true);
        StartCoroutine(Comparing(), "Comparing");
    }
}

eng::Routine ItemSelection::ChangeContent(int index, float dealy) {
    // From panel 2 the list neither slides out nor waits: the panels are swapped at once and only
    // the \"In\" preset plays.
    if (content_Index != 2) {
        if (eng::ScrollRect* list = ts::need(*this, itemScroller, "itemScroller"))
            ts::restartPreset(&list->gameObject(), "Out");
        co_await eng::WaitForSeconds{dealy};
    }
    eng::GameObject* panel = ts::entry(*this, content, index, "content");
    ts::setActive(panel, true);
    ts::setActive(ts::entry(*this, content, index - 1, "content"), false);
    if (eng::ScrollRect* list = ts::need(*this, itemScroller, "itemScroller")) {
        if (panel) list->content = panel;
        ts::restartPreset(&list->gameObject(), "In");
    }
    // The counter still holds the panel being left, so these sounds belong to the moves from 4 to
    // 5 and from 1 to 2. Raising it earlier would shift both, as well as the test for panel 2
    // above.
    if (content_Index == 4)
        ts::playOneShot(*this, sound::kPanelFive);
    else if (content_Index == 1)
        ts::playOneShot(*this, sound::kPanelTwo);
    content_Index += 1;
}

eng::Routine ItemSelection::AllProcessComplete() {
    // Set before the wait: by the time the button slides in, a press already leads to the
    // comparison and not to another panel.
    isAllOk = true;
    co_await eng::WaitForSeconds{kNextWait};
    mk::slideInNext(*this, ts::need(*this, next_btn, "next_btn"));
}

// Hands over the beard picture and asks for the beard sorting, the step the girl's reveal leaves
// out.
eng::Routine ItemSelection::Comparing() {
    return mk::comparing(*this, {.character = _character,
                                 .oldLookBg = oldLook_Bg,
                                 .oldLook = oldLook,
                                 .newLook = newLook,
                                 .fadeImage = fade_Image,
                                 .camera = _camera,
                                 .next = _next,
                                 .beard = _beard.change_Image,
                                 .sortBeard = true});
}

void ItemSelection::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("itemScroller", itemScroller);
    check.requireExactly("content", content, kPanels);
    check.require("bowl", bowl);
    check.require("color_Brush", color_Brush);
    check.require("apparel", apparel);
    // Pairs each part with its field name, so that a failure names the exact picture that is
    // missing.
    const std::pair<const ItemSelected*, const char*> parts[] = {
        {&_shirt, "_shirt.change_Image"},
        {&_beard, "_beard.change_Image"},
        {&_cap, "_cap.change_Image"},
        {&_glasses, "_glasses.change_Image"},
        {&_color, "_color.change_Image"}};
    for (const auto& [part, field] : parts) check.require(field, part->change_Image);
    ts::requireSprites(check, "_color.change_Image_Sp", _color.change_Image_Sp, kColorCount);
    check.require("default_Hair", default_Hair);
    check.require("actual_Hair", actual_Hair);
    check.require("colored_Hair", colored_Hair);
    check.require("sctatch_Color_Hair", sctatch_Color_Hair);
    ts::requireSprites(check, "default_Hair_Sp", default_Hair_Sp, 1);
    const auto lists = colorLists();
    // hair_Index reaches into all the colour lists as well as default_Hair_Sp, so each list is
    // measured against the latter's size. With 5 default pictures, every colour needs its 5 too,
    // or some pairs of hair and colour would have no picture.
    for (std::size_t c = 0; c < lists.size(); ++c)
        ts::requireSprites(check, kColorListNames[c], *lists[c], default_Hair_Sp.size());
    check.require("_scratch", _scratch);
    check.require("steamer", steamer);
    check.require("emptybar", emptybar);
    check.require("fillbar", fillbar);
    check.require("next_btn", next_btn);
    check.require("_character", _character);
    check.require("oldLook_Bg", oldLook_Bg);
    check.require("oldLook", oldLook);
    check.require("newLook", newLook);
    check.require("fade_Image", fade_Image);
    check.require("_camera", _camera);
    check.require("_next", _next);
    // The reveal's confetti belongs to the scene's GameManager.
    const auto* gm = world().findComponent<GameManager>(true);
    if (!gm || !gm->P_Confitte)
        check.fail("GameManager.instance", "the scene has no GameManager with its P_Confitte");
}

}  // namespace game

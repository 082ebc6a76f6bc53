/*
 * Carries out the girl's makeover choices and the timed steps between them. A tap handler changes
 * the pictures at once, then either lets the next button slide in or, for a colour, leaves the
 * step to the scratch surface and the steamer. Two values link the steps: hair_Index picks the
 * entry within a colour's shape list, and selected_color picks the list a hairstyle comes from, so
 * the colour has to be chosen before the hairstyle. The panel counter and the isad and isAllOk
 * flags are kept on the manager, which is looked up again at each use.
 */
#include "game/makeover/girl_item_selection.h"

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
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/shared/scene_steps.h"

namespace game {

namespace ts = game::treatment;
namespace mk = game::makeover;

namespace {
// Parallel to shapeLists(): entry c must name the list at entry c there, since log lines and check
// failures take the name from here.
constexpr std::array<const char*, kColorCount> kShapeNames = {
    "straight_curls_black_Hair", "straight_curls_blue_Hair",   "straight_curls_brown_Hair",
    "straight_curls_green_Hair", "straight_curls_orange_Hair", "straight_curls_purple_Hair",
    "straight_curls_red_Hair"};
constexpr std::array<const char*, kColorCount> kStyleNames = {
    "black_Hair",  "blue_Hair",   "brown_Hair", "green_Hair",
    "orange_Hair", "purple_Hair", "red_Hair"};
}  // namespace

// The position is the colour: OnColorClick indexes this array directly with the button's index, so
// reordering it would show the wrong colour.
std::array<const std::vector<eng::SpriteId>*, kColorCount> Girl_Item_Selection::shapeLists() const {
    return {&straight_curls_black_Hair, &straight_curls_blue_Hair,   &straight_curls_brown_Hair,
            &straight_curls_green_Hair, &straight_curls_orange_Hair, &straight_curls_purple_Hair,
            &straight_curls_red_Hair};
}

std::array<const std::vector<eng::SpriteId>*, kColorCount> Girl_Item_Selection::styleLists() const {
    return {&black_Hair,  &blue_Hair,   &brown_Hair, &green_Hair,
            &orange_Hair, &purple_Hair, &red_Hair};
}

// The index picks the colour, while hair_Index picks the picture in that colour's list. Index 2
// with hair_Index 1 shows straight_curls_brown_Hair[1]. For an index without a colour name,
// selected_color and the coloured hair stay as they were, and the steps below still run. No next
// button slides in here, because the end of the steaming moves the list on.
void Girl_Item_Selection::OnColorClick(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    if (const char* name = colorName(index)) {
        selected_color = static_cast<ColorSection>(index);
        log().write(name);
        const auto c = static_cast<std::size_t>(index);
        mk::showEntry(*this, ts::need(*this, colored_Hair, "colored_Hair"), *shapeLists()[c],
                      hair_Index, kShapeNames[c]);
    }
    if (eng::Picture* scratchHair = ts::need(*this, sctatch_Color_Hair, "sctatch_Color_Hair"))
        scratchHair->gameObject().SetActive(true);
    mk::showItem(*this, _color, index, "_color");
    mk::showAndRestart(ts::need(*this, bowl, "bowl"), "In");
    if (eng::ScrollRect* list = ts::need(*this, itemScroller, "itemScroller"))
        ts::restartPreset(&list->gameObject(), "Out");
    // The surface gets the uncoloured picture of the same hair shape, so it has to follow
    // hair_Index and not the colour index.
    if (hair_Index >= 0 && static_cast<std::size_t>(hair_Index) < default_Hair_Sp.size())
        mk::setSurfacePicture(*this, _scratch.get(),
                              default_Hair_Sp[static_cast<std::size_t>(hair_Index)]);
    else
        ts::missing(*this, "default_Hair_Sp[" + std::to_string(hair_Index) + "]");
}

// Ends the shirt and hairband choices. The necklace doesn't use it, because its next button has to
// wait for AllProcessComplete.
void Girl_Item_Selection::choiceDone() {
    sound_Index = mk::playPraise(*this);
    if (Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm"))
        mk::slideInNext(*this, ts::need(*this, m->next_btn, "gcm.next_btn"));
}

void Girl_Item_Selection::OnClickHair(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    // The list comes from the colour stored by OnColorClick and the entry from the tapped item:
    // with Brown (2) selected, index 3 shows brown_Hair[3].
    const auto c = static_cast<std::size_t>(selected_color);
    if (c < kColorCount)
        mk::showEntry(*this, ts::need(*this, colored_Hair, "colored_Hair"), *styleLists()[c], index,
                      kStyleNames[c]);
    if (eng::Picture* def = ts::need(*this, default_Hair, "default_Hair"))
        def->gameObject().SetActive(false);
    sound_Index = mk::playPraise(*this);
    Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm");
    if (!m) return;
    m->select_Task = Girl_Cleaning_Task::Hair_Selection;
    mk::slideInNext(*this, ts::need(*this, m->next_btn, "gcm.next_btn"));
    // Marks an interstitial as owed. Nothing is asked for here: ChangeContent reads the flag when
    // the list next moves.
    m->isad = true;
}

void Girl_Item_Selection::OnClickShirt(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    ts::setActive(ts::need(*this, default_Shirt, "default_Shirt"), false);
    mk::showItem(*this, _shirt, index, "_shirt");
    choiceDone();
}

void Girl_Item_Selection::OnClickHairband(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    mk::showItem(*this, _hair_band, index, "_hair_band");
    choiceDone();
    if (Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm")) m->isad = true;
}

void Girl_Item_Selection::OnClickNecklace(int index) {
    ++choicesMade;
    ts::playOneShot(*this, sound::kMakeoverTap);
    mk::showItem(*this, _necklace, index, "_necklace");
    sound_Index = mk::playPraise(*this);
    // The last choice: the routine marks the makeover as complete and brings the next button in
    // itself.
    StartCoroutine(AllProcessComplete(), "AllProcessComplete");
}

// Only hides the part. It counts no choice, plays no praise and leaves the next button alone.
void Girl_Item_Selection::UnEquipItems(int index) {
    if (index == 0)
        mk::hideItem(*this, _hair_band, "_hair_band");
    else if (index == 1)
        mk::hideItem(*this, _necklace, "_necklace");
}

eng::Routine Girl_Item_Selection::AllProcessComplete() {
    // Set before the wait, so that the manager already has the flag when the next button slides in
    // 1 s later.
    if (Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm")) m->isAllOk = true;
    co_await eng::WaitForSeconds{kNextWait};
    if (Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm"))
        mk::slideInNext(*this, ts::need(*this, m->next_btn, "gcm.next_btn"));
}

eng::Routine Girl_Item_Selection::AdDelay() {
    co_await eng::WaitForSeconds{kAdWait};
    ts::askInterstitial(*this);
    // Cleared only after the request, which settles the debt until another choice sets the flag
    // again.
    if (Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm")) m->isad = false;
}

eng::Routine Girl_Item_Selection::SteamerDelay() {
    // The manager runs this routine, so the object can go away during the wait while the routine
    // lives on. The watch is taken beforehand and tested before any member is touched again.
    const eng::LifeWatch alive = lifeWatch();
    co_await eng::WaitForSeconds{kSteamerWait};
    if (alive.expired()) co_return;
    ts::playOneShot(*this, sound::kSteamer);
    auto& tw = eng::tweens(world());
    mk::steamPasteAway(*this, _scratch.get(), fillbar, kSteamTime);
    eng::Picture* colored = ts::need(*this, colored_Hair, "colored_Hair");
    if (!colored) co_return;
    eng::Ref<Girl_Item_Selection> self = this;
    // The fade takes as long as the paste's removal, so the colour is full when the paste is gone.
    // Counting the 2.5 s wait, the callback runs about 5.5 s after the start. It holds a Ref and
    // resolves it on completion, because the object may be gone by then.
    tw.fade(*colored, 1.0f, kSteamTime).setEase(eng::Ease::Linear).setOnComplete([self] {
        Girl_Item_Selection* gis = self.get();
        if (!gis) return;
        ts::restartPreset(ts::need(*gis, gis->steamer, "steamer"), "Up");
        ts::setActive(ts::need(*gis, gis->emptybar, "emptybar"), false);
        ts::setActive(ts::need(*gis, gis->default_Shirt, "default_Shirt"), true);
        ts::setActive(ts::need(*gis, gis->apparel, "apparel"), false);
        if (Girl_Customer_Manager* m = ts::need(*gis, gis->gcm, "gcm")) {
            m->select_Task = Girl_Cleaning_Task::Hair_Selection;
            m->OnclickNext();  // the list moves on by itself
        }
    });
}

// Sends the list out, waits `dealy` seconds, then swaps panel index - 1 for panel index while the
// list is away and brings it back in. The manager's counter goes up only at the end, so during the
// wait it still holds the old panel.
eng::Routine Girl_Item_Selection::ChangeContent(int index, float dealy) {
    const eng::LifeWatch alive = lifeWatch();
    if (eng::ScrollRect* list = ts::need(*this, itemScroller, "itemScroller"))
        ts::restartPreset(&list->gameObject(), "Out");
    Girl_Customer_Manager* m = ts::need(*this, gcm, "gcm");
    if (m && m->isad) StartCoroutine(AdDelay(), "AdDelay");
    co_await eng::WaitForSeconds{dealy};
    if (alive.expired()) co_return;
    eng::GameObject* panel = ts::entry(*this, content, index, "content");
    ts::setActive(panel, true);
    ts::setActive(ts::entry(*this, content, index - 1, "content"), false);
    if (eng::ScrollRect* list = ts::need(*this, itemScroller, "itemScroller")) {
        if (panel) list->content = panel;
        ts::restartPreset(&list->gameObject(), "In");
    }
    // Fetched again, since the pointer from before the wait may no longer be valid.
    m = ts::need(*this, gcm, "gcm");
    if (!m) co_return;
    // Tests the counter before it is raised: at 2 the sound plays and the counter then becomes 3.
    if (m->content_Index == 2) ts::playOneShot(*this, sound::kPanelTwo);
    m->content_Index += 1;
}

eng::Routine Girl_Item_Selection::Comparing() {
    return mk::comparing(*this, {.character = _character,
                                 .oldLookBg = oldLook_Bg,
                                 .oldLook = oldLook,
                                 .newLook = newLook,
                                 .fadeImage = fade_Image,
                                 .camera = _camera,
                                 .next = _next,
                                 .beard = {},
                                 .sortBeard = false});
}

// Holds the lists to the lengths the handlers rely on. Each colour's shape list is measured
// against the two hair shapes, and each style list against black_Hair, because one item index must
// work in whichever colour is selected. An empty black_Hair would lower that measure to 0, so it
// has a requirement of its own.
void Girl_Item_Selection::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
    check.require("itemScroller", itemScroller);
    check.requireExactly("content", content, kPanels);
    check.require("bowl", bowl);
    check.require("color_Brush", color_Brush);
    check.require("apparel", apparel);
    check.require("_shirt.change_Image", _shirt.change_Image);
    check.require("_hair_band.change_Image", _hair_band.change_Image);
    check.require("_necklace.change_Image", _necklace.change_Image);
    check.require("_color.change_Image", _color.change_Image);
    ts::requireSprites(check, "_color.change_Image_Sp", _color.change_Image_Sp, kColorCount);
    check.require("default_Shirt", default_Shirt);
    check.require("default_Hair", default_Hair);
    check.require("colored_Hair", colored_Hair);
    check.require("sctatch_Color_Hair", sctatch_Color_Hair);
    ts::requireSprites(check, "default_Hair_Sp", default_Hair_Sp, kHairShapes);
    const auto shapes = shapeLists();
    const auto styles = styleLists();
    for (std::size_t c = 0; c < kColorCount; ++c) {
        ts::requireSprites(check, kShapeNames[c], *shapes[c], kHairShapes);
        ts::requireSprites(check, kStyleNames[c], *styles[c], black_Hair.size());
    }
    ts::requireSprites(check, "black_Hair", black_Hair, 1);
    check.require("_scratch", _scratch);
    check.require("steamer", steamer);
    check.require("emptybar", emptybar);
    check.require("fillbar", fillbar);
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

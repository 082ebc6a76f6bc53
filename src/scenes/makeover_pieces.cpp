/*
 * Builds the parts of a makeover screen: the sliding item list and its choice buttons, the layers
 * on the customer, the colouring tools, the Next button, the confetti and the before and after
 * reveal. Names lead to layout entries, which give places, icons and sprites, and the kit turns
 * them into objects. Sliding parts get named moves that are only set up here, for other code to
 * play. The reveal copies the customer as it stands at the call, so the layers meant for the
 * "before" picture must be in place first.
 */
#include "scenes/makeover_pieces.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/canvas.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "game/makeover/next_button_guard.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/shell/game_manager.h"
#include "game/shell/unlock_items.h"
#include "scenes/customer_pieces.h"

namespace scenes {

namespace {
constexpr Vec2 kListSize{420, 980};
constexpr Vec2 kIconSize{130, 130};
}  // namespace

// For example, prefix "Hair" with n 3 and unEquip 0 gives Hair0, Hair1, Hair2 and UnEquip, with
// indexes 0, 1, 2 and 0. A negative unEquip leaves the last one out. The names must match layout
// entries, since the buttons are placed by them.
std::vector<MakeoverItem> items(game::Choice choice, const std::string& prefix, int n,
                                int unEquip) {
    std::vector<MakeoverItem> out;
    for (int i = 0; i < n; ++i) out.push_back({prefix + std::to_string(i), choice, i});
    if (unEquip >= 0) out.push_back({"UnEquip", game::Choice::UnEquip, unEquip});
    return out;
}

const char* colourSuffix(int c) {
    static constexpr const char* kSuffix[] = {"black",  "blue",   "brown", "green",
                                              "orange", "purple", "red"};
    // The bound must stay equal to the table's length. Colour 2 gives "brown", while -1 or 7 gives
    // an empty suffix instead of reading outside the table.
    return c >= 0 && c < 7 ? kSuffix[c] : "";
}

// The list is made at its outer place, where "In" starts and "Out" ends, so the two moves can
// follow each other in turn.
eng::ScrollRect& MakeoverPieces::itemList(bool active) {
    auto& list = kit_.picture("ItemScroller", nullptr, "ui/item_list_panel", kPanelOut, kListSize,
                              1.0f, active);
    auto& scroll = list.add<eng::ScrollRect>();
    Kit::move(list, "In", kPanelIn, 0.6f, kPanelOut);
    Kit::move(list, "Out", kPanelOut, 0.6f, kPanelIn);
    return scroll;
}

GameObject& MakeoverPieces::itemButton(GameObject& panel, const MakeoverItem& item,
                                       std::string& sprite) {
    const LayoutEntry e = kit_.placed(&panel, item.name);
    auto& o = kit_.touchable(item.name, &panel, e.text("icon"), e.vec2("at"), kIconSize);
    // The caller's string is always overwritten: an entry without a sprite clears it, so nothing
    // is carried over from an earlier item.
    sprite = e.has("sprite") ? e.text("sprite") : std::string();
    return o;
}

// Makes one page of the list. Each item gets a button, a ChoiceButton that knows the selection,
// choice and index, and a lock if its layout entry has one. If sprites is given, it is filled so
// that an item's index finds its sprite.
template <class Selection>
GameObject& MakeoverPieces::panel(eng::ScrollRect& list, int n, Selection& selection,
                                  const std::vector<MakeoverItem>& items,
                                  std::vector<std::string>* sprites) {
    auto& p =
        kit_.node("Content" + std::to_string(n), &list.gameObject(), {0, 0}, kListSize, false);
    for (const MakeoverItem& item : items) {
        std::string sprite;
        GameObject& o = itemButton(p, item, sprite);
        auto& choice = o.add<game::ChoiceButton>();
        // ChoiceButton has a separate field for each kind of selection. The test is made at
        // compile time, so only the field whose type fits is assigned in each version.
        if constexpr (std::is_same_v<Selection, game::ItemSelection>)
            choice.IS = &selection;
        else
            choice.GIS = &selection;
        choice.choice = item.choice;
        choice.index = item.index;
        auto& button = o.add<eng::Button>();
        if (const LayoutEntry e = kit_.placed(&p, item.name); e.has("lock")) {
            // A choice a rewarded ad opens: the button asks the lock, which makes the choice
            // once it is open.
            auto& lock = o.add<game::UnlockItems>();
            lock.item_Id = static_cast<int>(e.number("lock"));
            lock.item_Lock = &kit_.picture("Lock", &o, "shell/item_lock", {48, -48}, {66, 72});
            // A locked item goes from button to lock to choice: the click calls Unlock_Item, and
            // perform_Function makes the press. The button must not call Press directly here, or
            // the choice would be made without the lock.
            lock.perform_Function.AddListener(choice, [c = &choice] { c->Press(); });
            button.onClick.AddListener(lock, [l = &lock] { l->Unlock_Item(); });
        } else {
            button.onClick.AddListener(choice, [c = &choice] { c->Press(); });
        }
        // UnEquip is left out because its index may equal that of a real item, whose sprite it
        // would then overwrite.
        if (sprites && item.choice != game::Choice::UnEquip) {
            const auto i = static_cast<std::size_t>(item.index);
            // Grows the list just far enough: index 4 on an empty list makes five entries, and any
            // not yet filled stay empty strings.
            if (sprites->size() <= i) sprites->resize(i + 1);
            (*sprites)[i] = sprite;
        }
    }
    return p;
}

// The template's body is in this source file, so both selection types are instantiated here for
// callers elsewhere to link. A third type would need its own line.
template GameObject& MakeoverPieces::panel(eng::ScrollRect&, int, game::ItemSelection&,
                                           const std::vector<MakeoverItem>&,
                                           std::vector<std::string>*);
template GameObject& MakeoverPieces::panel(eng::ScrollRect&, int, game::Girl_Item_Selection&,
                                           const std::vector<MakeoverItem>&,
                                           std::vector<std::string>*);

// A worn layer has the customer's full size and no offset, so its sprite must be drawn on the same
// canvas as the customer's to line up.
eng::Picture& MakeoverPieces::worn(const std::string& name, const std::string& sprite, bool active,
                                   float alpha) {
    auto& o = kit_.picture(name, &customer_, sprite, {0, 0}, customer_.transform().sizeDelta(),
                           alpha, active);
    return *o.get<eng::Picture>();
}

std::string MakeoverPieces::field(const std::string& name, const std::string& f) const {
    return kit_.placed(&customer_, name).text(f);
}

game::ScratchDemoUI& MakeoverPieces::colourSurface(const std::string& sprite) {
    auto& o = kit_.picture("ColourPaste", &customer_, sprite, {0, 0},
                           customer_.transform().sizeDelta(), 1.0f, true);
    // Restore mode starts with the colour hidden and brings it out as the brush works.
    auto& watcher = parts_.surface(o, sprite, game::ScratchMode::Restore);
    // The brush's paste and the steamer's fade work on the same picture.
    watcher.CardManager->SpriteCard = &o;
    // Switched off only after the watcher is wired. The caller gets the watcher and has to switch
    // the object on when colouring begins.
    o.SetActive(false);
    return watcher;
}

GameObject& MakeoverPieces::bowl(eng::Picture*& paint, GameObject*& brush) {
    auto& b = kit_.placedPicture("Bowl", nullptr, 1.0f, false);
    // The layout gives the place in use, and the outer place is 700 to the right: a bowl laid out
    // at x 300 comes in from 1000. The paint and brush are children, so they travel with it.
    const Vec2 at = b.transform().anchoredPosition();
    Kit::move(b, "In", at, 0.5f, at + Vec2{700, 0});
    Kit::move(b, "Out", at + Vec2{700, 0}, 0.5f, at);
    paint = kit_.placedPicture("Paint", &b).get<eng::Picture>();
    brush = &kit_.tool(ToolPiece{.name = "ColorBrush", .dragEnabled = true}, b);
    return b;
}

GameObject& MakeoverPieces::steamer(GameObject*& bar, eng::Picture*& fill) {
    auto& s = kit_.placedPicture("Steamer", nullptr, 1.0f, false);
    const Vec2 down = s.transform().anchoredPosition();
    // The layout gives the lowered place. The steamer waits 900 higher, so one laid out at y 100
    // starts at 1000, and "Down" brings it back to 100.
    const Vec2 up = down + Vec2{0, 900};
    s.transform().setAnchoredPosition(up);
    Kit::move(s, "Down", down, 0.6f, up);
    Kit::move(s, "Up", up, 0.6f, down);
    bar = &kit_.placedPicture("SteamBar", &s);
    auto& f = kit_.placedPicture("SteamFill", bar);
    fill = f.get<eng::Picture>();
    // Filled sideways and starting at 0, the bar shows nothing until other code raises fillAmount.
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    return s;
}

GameObject& MakeoverPieces::nextButton(const std::string& name, const eng::Component& owner,
                                       std::function<void()> press) {
    auto& next = kit_.placedTouchable(name, nullptr, false);
    const Vec2 at = next.transform().anchoredPosition();
    // Leaves downwards by 260 from its layout place. There is no matching "In", and no start point
    // is passed.
    Kit::move(next, "Out", at + Vec2{0, -260}, 0.4f);
    auto& guard = next.add<game::NextButtonGuard>();
    guard.onPress.AddListener(owner, std::move(press));
    // The click reaches the caller's function only through the guard: button, then Press, then
    // onPress. Wiring the function straight to the button would bypass the guard.
    next.add<eng::Button>().onClick.AddListener(guard, [g = &guard] { g->Press(); });
    return next;
}

GameObject& MakeoverPieces::confetti() {
    auto& group = kit_.node("Confetti", nullptr, {0, 560}, {10, 10}, false);
    const char* const pieces[] = {"fx/confetti_1", "fx/confetti_2", "fx/confetti_3",
                                  "fx/confetti_4", "fx/confetti_5"};
    float x = -800;
    for (const char* sprite : pieces) {
        // Five emitters stand 400 apart, at x -800, -400, 0, 400 and 800. Skipping the three
        // characters of "fx/" turns "fx/confetti_1" into the name "Rainconfetti_1".
        auto& rain =
            kit_.burst(std::string("Rain").append(sprite + 3), &group, {x, 0}, sprite, 30, 260, 40);
        rain.playOnAwake = true;
        rain.duration = 2.0f;
        // The kit's emitter is made for a single burst. Clearing the bursts and setting a rate
        // turns it into a steady, looping rain.
        rain.bursts.clear();
        rain.rateOverTime = 14;
        rain.looping = true;
        rain.direction = -90;
        rain.spread = 70;
        rain.gravity = {0, -120};
        rain.startLifetime = {4.0f, 6.0f};
        rain.startColor = {1, 0.7f, 0.85f, 1};
        rain.startColor2 = {0.6f, 0.85f, 1, 1};
        rain.endColor = {1, 1, 1, 1};
        rain.shapeRadius = 160;
        // At 14 pieces a second living at most 6 seconds, about 84 are alive at once, so the limit
        // leaves room. Raising the rate or lifetime means checking it again.
        rain.maxParticles = 120;
        x += 400;
    }
    return group;
}

RevealPieces MakeoverPieces::reveal(GameObject& customer) {
    RevealPieces r;
    // The room fades out under the frames.
    if (GameObject* room = kit_.canvas().child(0)) r.oldLook = &room->add<eng::CanvasGroup>();

    auto& backdrop = kit_.node("RevealBefore", nullptr, {0, 0}, {1920, 1080}, false);
    auto& wall = kit_.placedPicture("Backdrop", &backdrop);
    wall.get<eng::Picture>()->color = {1.0f, 0.93f, 0.97f, 1.0f};
    auto& before = kit_.placedPicture("FrameBefore", &backdrop);
    // One layout number scales the frame evenly. The copy inside has its own 0.8, so a frame at
    // 0.5 shows the customer at 0.4 of full size.
    const float small = kit_.placed(&backdrop, "FrameBefore").number("scale");
    before.transform().setLocalScale({small, small, 1});
    auto& copy = kit_.node("Look", &before, {0, 40}, customer.transform().sizeDelta());
    copy.transform().setLocalScale({0.8f, 0.8f, 1});
    // The copy is separate from the customer, so later changes to the customer do not reach the
    // "before" picture.
    copyLook(kit_, customer, copy);
    r.oldLookBg = &backdrop;

    auto& after = kit_.node("RevealAfter", nullptr, {0, 0}, {1920, 1080});
    auto& group = after.add<eng::CanvasGroup>();
    // The group covers the whole screen from the start, so it is both invisible and closed to
    // touches; otherwise it could take those meant for the makeover.
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    auto& frame = kit_.placedPicture("FrameAfter", &after);
    kit_.node("Holder", &frame, {0, 40}, customer.transform().sizeDelta());
    r.newLook = &group;

    // Both buttons wait 600 to the right of their layout places. "In" brings them back with an
    // ease that overshoots slightly before settling.
    for (auto [field, name] : {std::pair{&r.camera, "CameraButton"}, {&r.next, "LeaveButton"}}) {
        auto& b = kit_.placedTouchable(name, nullptr);
        const Vec2 at = b.transform().anchoredPosition();
        b.transform().setAnchoredPosition(at + Vec2{600, 0});
        Kit::move(b, "In", at, 0.5f, at + Vec2{600, 0}, eng::Ease::OutBack);
        *field = &b.add<eng::Button>();
    }
    auto& fade = kit_.picture("FadeImage", nullptr, "", {0, 0}, {1920, 1080}, 0.0f, false);
    r.fade = fade.get<eng::Picture>();
    return r;
}

// Copies the children of from, not from itself, and goes down the tree. Only looks are taken over:
// pictures, places and shapes, but no scripts or buttons.
void copyLook(Kit& kit, const GameObject& from, GameObject& into) {
    for (const GameObject* child : from.children()) {
        // A child that is switched off is left out with everything under it.
        if (!child->activeSelf()) continue;
        if (child->name().find("Hint") != std::string::npos) continue;  // the treatment's
        if (const auto* manager = child->get<game::ScratchCardManager>())
            if (manager->Mode == game::ScratchMode::Restore) continue;  // nothing shows yet
        const eng::Picture* picture = child->get<eng::Picture>();
        const auto& t = child->transform();
        GameObject* copy = nullptr;
        // A child without a visible picture still gets an empty node, because its own children are
        // placed, scaled and turned relative to it.
        if (picture && picture->enabled() && picture->alpha() > 0.0f && !picture->sprite.empty()) {
            copy = &kit.picture(child->name(), &into, picture->sprite, t.anchoredPosition(),
                                t.sizeDelta(), picture->alpha());
            auto* p = copy->get<eng::Picture>();
            p->color = picture->color;
            // The fill settings go along too, so a partly filled picture does not appear whole in
            // the copy.
            p->type = picture->type;
            p->fillMethod = picture->fillMethod;
            p->fillOrigin = picture->fillOrigin;
            p->fillAmount = picture->fillAmount;
        } else {
            copy = &kit.node(child->name(), &into, t.anchoredPosition(), t.sizeDelta());
        }
        copy->transform().setPivot(t.pivot());
        // The position is given again after the pivot, so that it ends equal to the source's even
        // if the pivot change moved it.
        copy->transform().setAnchoredPosition(t.anchoredPosition());
        copy->transform().setLocalScale(t.localScale());
        copy->transform().setLocalRotationZ(t.localRotationZ());
        copyLook(kit, *child, *copy);
    }
}

}  // namespace scenes

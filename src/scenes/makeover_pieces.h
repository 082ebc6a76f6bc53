// The makeover's scene pieces, alike for both customers: the item list's panels of choice
// buttons (each item's place, icon and picture from the layout), the pictures the customer
// wears (laid on the customer's own 900x1000 frame), the colour bowl with the dye brush,
// the steamer with its bar, the next button behind its press guard, and the reveal: the
// "before" frame holding a copy of the customer as she or he came in, the "after" frame the
// dressed customer moves into, the white fade, the confetti, the camera and leave buttons.
//
// Layout paths: "Canvas/ItemScroller/Content<n>/<Item>" for the items ({"at", "icon",
// "sprite"}), "Canvas/Customer/<Part>" for the worn pictures, "Canvas/Bowl",
// "Canvas/Steamer", "Canvas/Reveal..." for the rest (salon.json).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "game/makeover/choice_button.h"
#include "scenes/scene_kit.h"

namespace game {
class ScratchDemoUI;
}

namespace scenes {

class CustomerPieces;

struct MakeoverItem {
    std::string name;  // its object under the panel ("Hair2", "UnEquip")
    game::Choice choice;
    int index;
};

// The items "<prefix>0" ... "<prefix><n-1>" calling `choice` with their index, and, when
// unEquip is 0 or more, the "UnEquip" button taking that part off.
std::vector<MakeoverItem> items(game::Choice choice, const std::string& prefix, int n,
                                int unEquip = -1);
// "black", "blue" ... "red": how colour c ends a sprite id.
const char* colourSuffix(int c);

// The reveal's objects.
struct RevealPieces {
    GameObject* oldLookBg = nullptr;  // the backdrop and the "before" frame
    eng::CanvasGroup* oldLook = nullptr;
    eng::CanvasGroup* newLook = nullptr;  // the "after" frame; its first grandchild holds
    eng::Picture* fade = nullptr;
    eng::Button* camera = nullptr;
    eng::Button* next = nullptr;
};

class MakeoverPieces {
  public:
    MakeoverPieces(Kit& kit, CustomerPieces& parts, GameObject& customer)
        : kit_(kit), parts_(parts), customer_(customer) {}

    // The item list: off the screen's right edge, sliding "In" and "Out", and its panels.
    eng::ScrollRect& itemList(bool active);
    // Panel `n` of the list with its items; the sprites of each item are read into
    // `sprites` (the item's "sprite", by item index) when given.
    template <class Selection>
    GameObject& panel(eng::ScrollRect& list, int n, Selection& selection,
                      const std::vector<MakeoverItem>& items,
                      std::vector<std::string>* sprites = nullptr);

    // A picture worn by the customer, over her or his other layers, on the customer's frame.
    eng::Picture& worn(const std::string& name, const std::string& sprite, bool active,
                       float alpha = 1.0f);
    // A text field of the layout's entry for `name` on the customer.
    std::string field(const std::string& name, const std::string& field) const;

    // The hair-colour scratch surface (painted on, Restore), hidden until a colour is chosen.
    game::ScratchDemoUI& colourSurface(const std::string& sprite);

    // The bowl (hidden) with the paint picture over it and the dye brush resting in it.
    GameObject& bowl(eng::Picture*& paint, GameObject*& brush);
    // The steamer (hidden, above the screen) with its bar; `fill` is the bar's fill.
    GameObject& steamer(GameObject*& bar, eng::Picture*& fill);
    // A next button (hidden) that slides "Out" and whose counted presses call `press`.
    GameObject& nextButton(const std::string& name, const eng::Component& owner,
                           std::function<void()> press);
    // The confetti the reveal shows (hidden; it plays when shown).
    GameObject& confetti();
    // The reveal's frames, fade and buttons; `customer` is copied into the "before" frame
    // as it is now.
    RevealPieces reveal(GameObject& customer);

  private:
    GameObject& itemButton(GameObject& panel, const MakeoverItem& item, std::string& sprite);

    Kit& kit_;
    CustomerPieces& parts_;
    GameObject& customer_;
};

// The objects of `from` as they look now, copied under `into`: the same names, places and
// pictures, without scripts, areas or hidden layers (a surface not yet painted on shows
// nothing and is left out).
void copyLook(Kit& kit, const GameObject& from, GameObject& into);

}  // namespace scenes

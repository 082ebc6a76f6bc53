// The boy's makeover: six panels of choices in a scrolling item list (0 hairstyles,
// 1 colours, 2 to 5 shirt, beard, cap, glasses), then the before/after reveal.
//
// Every choice shows at once on the boy, with the tap sound, and (but on the colour panel)
// a praise sound and the next button sliding in. The colour is painted over the hair with
// the brush on a scratch surface; when it is on, the watcher starts SteamerDelay and the
// steamer sets the colour. The colour, beard and glasses choices owe an interstitial, asked
// for one second after the next choice's completion (AdDelay).
//
// Panel changes: the list slides out, and a second later the next panel slides in; only
// the change from panel 2 to 3 shows the new panel at once. Sound 20 plays on the way to
// panel 2 and 21 on the way to panel 5. After the last panel's choice the next button
// starts the reveal (reveal.h).
//
// Every index into a sprite list or into `content` is checked at use: a missing entry
// writes a line and only that step is skipped.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "game/makeover/color_section.h"
#include "game/makeover/item_selected.h"

namespace game {

class Customer_Manager;
class ScratchCardManager;

class ItemSelection : public eng::Component {
  public:
    ENG_COMPONENT(ItemSelection)

    static constexpr int kPanels = 6;
    static constexpr double kAdWait = 1.0;     // AdDelay
    static constexpr double kPanelWait = 1.0;  // the list hidden between panels
    static constexpr double kSteamerWait = 2.5;
    static constexpr float kSteamTime = 4.0f;
    static constexpr double kNextWait = 1.0;  // AllProcessComplete

    // --- authored with the scene
    eng::Ref<Customer_Manager> cm;  // the boy treatment manager (isad, task_P)
    ColorSection selected_color = ColorSection::Black;
    eng::Ref<eng::ScrollRect> itemScroller;          // presets "In" and "Out" on its object
    std::vector<eng::Ref<eng::GameObject>> content;  // the six panels
    eng::Ref<eng::GameObject> bowl;                  // presets "In", "Out"
    eng::Ref<eng::GameObject> color_Brush;
    eng::Ref<eng::GameObject> apparel;
    ItemSelected _shirt, _beard, _cap, _glasses;
    ItemSelected _color;  // the colour in the bowl
    eng::Ref<eng::Picture> default_Hair;
    eng::Ref<eng::Picture> actual_Hair;
    eng::Ref<eng::Picture> colored_Hair;
    eng::Ref<eng::Picture> sctatch_Color_Hair;
    std::vector<eng::SpriteId> default_Hair_Sp;  // per style, the picture the brush paints
    std::vector<eng::SpriteId> black_Hair, blue_Hair, brown_Hair, green_Hair, orange_Hair,
        purple_Hair, red_Hair;
    eng::Ref<ScratchCardManager> _scratch;
    eng::Ref<eng::GameObject> steamer;  // presets "Down", "Up"
    eng::Ref<eng::GameObject> emptybar;
    eng::Ref<eng::Picture> fillbar;
    int hair_Index = 0;
    eng::Ref<eng::GameObject> next_btn;  // preset "Out"
    int content_Index = 0;
    int sound_Index = 0;
    bool isAllOk = false;
    eng::Ref<eng::GameObject> _character;
    eng::Ref<eng::GameObject> oldLook_Bg;
    eng::Ref<eng::CanvasGroup> oldLook, newLook;
    eng::Ref<eng::Picture> fade_Image;
    eng::Ref<eng::Button> _camera, _next;
    int particle_Index = 0;

    int choicesMade = 0;  // every choice tapped (the customer smiles at each)

    // --- bound to the list's items and the screen's buttons
    void OnClickHair(int index);
    void OnColorClick(int index);
    void OnClickShirt(int index);
    void OnClickBeard(int index);
    void OnClickCap(int index);
    void OnClickGlasses(int index);
    // 0 takes the beard off, 1 the cap, 2 the glasses; any other index does nothing.
    void UnEquipItems(int index);
    void OnclickNext();

    // Started by the scratch watcher once the colour is painted on.
    eng::Routine SteamerDelay();

    // --- internal (public for the watcher and the tests' reading)
    void OnComplete();
    eng::Routine AdDelay();
    eng::Routine ChangeContent(int index, float dealy);
    eng::Routine AllProcessComplete();
    eng::Routine Comparing();

    // The colour lists in ColorSection order.
    std::array<const std::vector<eng::SpriteId>*, kColorCount> colorLists() const;

    void check(eng::SceneCheck& check) const override;

  private:
    void wearable(ItemSelected& part, int index, const char* field, bool owesAd);
};

}  // namespace game

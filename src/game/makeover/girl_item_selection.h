// The girl's makeover, built like the boy's but in her order: her hair is first straightened
// or curled by a styling tool (hair_Index 0 or 1), then coloured (panel 0: paint the colour
// over the hair, then the steamer sets it and moves the list on by itself), then a
// hairstyle in that colour (panel 1), a shirt, a hairband and a necklace, then the same
// before/after reveal as the boy's, without his beard sorting step.
//
// The panel counter (content_Index), the next button and isAllOk belong to the girl
// treatment manager, whose OnclickNext drives her panels and starts the routines below on
// itself. Each choice plays its own tap and praise and slides the next button in; the
// hairstyle and hairband choices owe an interstitial, asked for 1 s after the list next
// starts moving (AdDelay, from ChangeContent).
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

class Girl_Customer_Manager;
class ScratchCardManager;

class Girl_Item_Selection : public eng::Component {
  public:
    ENG_COMPONENT(Girl_Item_Selection)

    static constexpr int kPanels = 5;
    static constexpr int kHairShapes = 2;  // 0 straight, 1 curly
    static constexpr double kAdWait = 1.0;
    static constexpr double kSteamerWait = 2.5;
    static constexpr float kSteamTime = 3.0f;
    static constexpr double kNextWait = 1.0;

    // --- authored with the scene
    eng::Ref<Girl_Customer_Manager> gcm;  // next_btn, isad, isAllOk, select_Task, content_Index
    ColorSection selected_color = ColorSection::Black;
    eng::Ref<eng::ScrollRect> itemScroller;          // presets "In" and "Out" on its object
    std::vector<eng::Ref<eng::GameObject>> content;  // 0 colours, 1 hairstyles, 2-4 wearables
    eng::Ref<eng::GameObject> bowl;                  // preset "In" (the manager plays "Out")
    eng::Ref<eng::GameObject> color_Brush;
    eng::Ref<eng::GameObject> apparel;
    ItemSelected _shirt, _hair_band, _necklace;
    eng::Ref<eng::GameObject> default_Shirt;
    ItemSelected _color;
    eng::Ref<eng::Picture> default_Hair;
    eng::Ref<eng::Picture> colored_Hair;
    eng::Ref<eng::Picture> sctatch_Color_Hair;
    std::vector<eng::SpriteId> default_Hair_Sp;  // per hair shape, the picture the brush paints
    std::vector<eng::SpriteId> straight_curls_black_Hair, straight_curls_blue_Hair,
        straight_curls_brown_Hair, straight_curls_green_Hair, straight_curls_orange_Hair,
        straight_curls_purple_Hair, straight_curls_red_Hair;
    std::vector<eng::SpriteId> black_Hair, blue_Hair, brown_Hair, green_Hair, orange_Hair,
        purple_Hair, red_Hair;
    eng::Ref<ScratchCardManager> _scratch;
    eng::Ref<eng::GameObject> steamer;  // presets "Down", "Up"
    eng::Ref<eng::GameObject> emptybar;
    eng::Ref<eng::Picture> fillbar;
    int hair_Index = 0;  // written by the styling tool
    int sound_Index = 0;
    eng::Ref<eng::GameObject> _character;
    eng::Ref<eng::GameObject> oldLook_Bg;
    eng::Ref<eng::CanvasGroup> oldLook, newLook;
    eng::Ref<eng::Picture> fade_Image;
    eng::Ref<eng::Button> _camera, _next;

    int choicesMade = 0;  // every choice tapped (the customer smiles at each)

    // --- bound to the list's items
    void OnColorClick(int index);
    void OnClickHair(int index);
    void OnClickShirt(int index);
    void OnClickHairband(int index);
    void OnClickNecklace(int index);
    // 0 takes the hairband off, 1 the necklace; any other index does nothing.
    void UnEquipItems(int index);

    // --- started by the manager's OnclickNext, on the manager
    eng::Routine SteamerDelay();
    eng::Routine ChangeContent(int index, float dealy);
    eng::Routine Comparing();
    // --- internal
    eng::Routine AdDelay();
    eng::Routine AllProcessComplete();

    // The straight/curly lists and the hairstyle lists, in ColorSection order.
    std::array<const std::vector<eng::SpriteId>*, kColorCount> shapeLists() const;
    std::array<const std::vector<eng::SpriteId>*, kColorCount> styleLists() const;

    void check(eng::SceneCheck& check) const override;

  private:
    void choiceDone();  // praise and the next button
};

}  // namespace game

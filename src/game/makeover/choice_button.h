// What a makeover list item's button does: which choice handler it calls, with which item
// index, on the boy's or the girl's makeover (the scene sets one of the two). Its scene
// check makes sure the sprite list that index reaches holds an entry for it, naming the
// button, the field and the index.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ItemSelection;
class Girl_Item_Selection;

enum class Choice { Hair, Color, Shirt, Beard, Cap, Glasses, Hairband, Necklace, UnEquip };

// "Hair", "Color", ... for the log and the scene dump.
std::string_view choiceName(Choice c);

class ChoiceButton : public eng::Component {
  public:
    ENG_COMPONENT(ChoiceButton)

    eng::Ref<ItemSelection> IS;
    eng::Ref<Girl_Item_Selection> GIS;
    Choice choice = Choice::Hair;
    int index = 0;

    // Bound to the button's click: calls the handler on the makeover that is set.
    void Press();

    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

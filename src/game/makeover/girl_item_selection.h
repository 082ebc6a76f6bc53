// The girl makeover's controller. For now only what the girl treatment and her styling
// tools reach: the item list and its panels, which the treatment brings in when the hair
// is styled, the treatment manager, and the hair shape the styling tool chose.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class Girl_Customer_Manager;

class Girl_Item_Selection : public eng::Component {
  public:
    ENG_COMPONENT(Girl_Item_Selection)

    eng::Ref<Girl_Customer_Manager> gcm;     // the girl treatment manager
    eng::Ref<eng::ScrollRect> itemScroller;  // the item list; presets "In" and "Out" on its object
    std::vector<eng::Ref<eng::GameObject>> content;  // the panels, by number (0: colours)
    int hair_Index = 0;  // hair shape: 0 straight, 1 curly (written by the styling tool)

    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

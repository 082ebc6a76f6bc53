#include "game/makeover/item_selection.h"

#include "engine/core/scene.h"
#include "game/treatment/customer_manager.h"

namespace game {

void ItemSelection::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("itemScroller", itemScroller);
}

}  // namespace game

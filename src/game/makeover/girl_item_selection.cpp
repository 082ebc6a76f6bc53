#include "game/makeover/girl_item_selection.h"

#include "engine/core/scene.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

void Girl_Item_Selection::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
    check.require("itemScroller", itemScroller);
    check.requireList("content", content, 1);
}

}  // namespace game

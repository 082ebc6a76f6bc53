// The boy makeover's controller. For now only what the treatment and the scratch watcher
// reach: the item list that slides in when the treatment ends, and the treatment manager.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class Customer_Manager;

class ItemSelection : public eng::Component {
  public:
    ENG_COMPONENT(ItemSelection)

    eng::Ref<Customer_Manager> cm;           // the boy treatment manager (isad, task_P)
    eng::Ref<eng::ScrollRect> itemScroller;  // the item list; presets "In" and "Out" on its object

    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

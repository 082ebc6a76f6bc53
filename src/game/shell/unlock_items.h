// A lock over one makeover item that a rewarded ad opens for good ("Unlock_Item" + id, 1 once
// open). Pressing a locked item asks for a rewarded ad when the network is there and ads may
// be requested; the reward opens the lock (the next press then does what the item does).
// With no network, or when the player's consent forbids ads, the item stays locked and only
// a log line says why.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"

namespace game {

class UnlockItems : public eng::Component {
  public:
    ENG_COMPONENT(UnlockItems)
    int item_Id = 0;
    eng::Ref<eng::GameObject> item_Lock;  // the lock drawn over the item
    eng::UiEvent<> perform_Function;      // what the item does once open

    static std::string keyOf(int itemId);
    bool unlocked() const;

    void Start() override;
    // The item's button.
    void Unlock_Item();
    void CallEvent();
    // The rewarded ad was watched: the lock opens for good.
    void UnlockItem_Reward();
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

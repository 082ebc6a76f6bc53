/*
 * Keeps one item's lock state in the preferences and decides what a press on it does. An open item
 * runs its event at once; a locked one must pass the network, consent and manager checks in turn
 * before a rewarded ad is requested. The reward stores the state and hides the lock.
 */
#include "game/shell/unlock_items.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "services/ad_service.h"

namespace game {

std::string UnlockItems::keyOf(int itemId) {
    // Id 7 gives "Unlock_Item7". Components with the same id share one stored state, so changing
    // this format would lock items players have already opened.
    return std::string("Unlock_Item").append(std::to_string(itemId));
}

bool UnlockItems::unlocked() const {
    return eng::prefs(world()).getInt(keyOf(item_Id)) != 0;
}

void UnlockItems::Start() {
    if (eng::prefs(world()).getInt(keyOf(item_Id)) == 1)
        if (auto* lock = item_Lock.get()) lock->SetActive(false);
}

void UnlockItems::Unlock_Item() {
    if (unlocked()) {
        CallEvent();
        return;
    }
    if (!world().system<eng::PlatformServices>().online()) {
        log().write("Error. Check internet connection!");
        return;
    }
    if (!services::ads(world()).mayRequestAds()) {
        log().write("UnlockItems: ads may not be requested (no consent); the item stays locked");
        return;
    }
    auto* manager = AdsManager::Instance(world());
    if (!manager) {
        log().write("UnlockItems: no AdsManager; the item stays locked");
        return;
    }
    log().write("Play RewardAdd");
    manager->Show_Ad_Reward(bind([this] { UnlockItem_Reward(); }));
}

void UnlockItems::CallEvent() {
    // The lock can still be showing here if another component with the same id earned the reward
    // after this one's Start.
    if (auto* lock = item_Lock.get()) lock->SetActive(false);
    perform_Function.Invoke();
}

void UnlockItems::UnlockItem_Reward() {
    // Only the state and the lock change; perform_Function waits for the next press, which finds
    // unlocked() true.
    eng::prefs(world()).setInt(keyOf(item_Id), 1);
    if (auto* lock = item_Lock.get()) lock->SetActive(false);
    log().write(std::to_string(item_Id));
}

void UnlockItems::check(eng::SceneCheck& check) const {
    check.require("item_Lock", item_Lock);
}

}  // namespace game

/*
 * Keeps level progress in the preference store and sets up the map's cards from it. Leaving a
 * level writes the completion mark and "Unlock" through recordLevelLeft and GetNextUnlock; each
 * ItemInfo reads the result in Start to choose between lock, no lock and pulse. Cards do not watch
 * the store, so a later change alters their look only when UnlockOrLocklevel runs again, whereas a
 * press reads the store afresh.
 */
#include "game/shell/level_progress.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_system.h"
#include "game/shell/loading.h"

namespace game {

std::optional<std::string> levelSceneOf(int id) {
    switch (id) {
        case static_cast<int>(LoadLevel::Customer1):
            return "Customer1";
        case static_cast<int>(LoadLevel::Customer2):
            return "Customer2";
        case static_cast<int>(LoadLevel::Customer3):
            return "Customer3";
        case static_cast<int>(LoadLevel::Customer4):
            return "Customer4";
        default:
            return std::nullopt;
    }
}

std::string levelKey(int id) {
    return std::string("level").append(std::to_string(id));
}

void GetNextUnlock(eng::World& world) {
    auto& prefs = eng::prefs(world);
    for (int i = 0; i < kLevelCount; ++i) {
        const int value = prefs.getInt(levelKey(i));
        world.log().write(std::to_string(value));
        // With cards 0 and 1 open, the loop logs 1, 1, 0, sets "level2" to 1 and "Unlock" to 2,
        // then returns, so one call opens at most one card.
        if (value == 0) {
            prefs.setInt(levelKey(i), 1);
            prefs.setInt(kUnlockKey, i);
            return;
        }
    }
}

void recordLevelLeft(eng::World& world, const std::string& scene) {
    auto& prefs = eng::prefs(world);
    // The mark is stored under the scene's own name, so leaving the same level again takes this
    // branch. The value 4 equals no card id from 0 to 3, so no level card pulses after a replay.
    if (prefs.getInt(scene) != 0) {
        prefs.setInt(kUnlockKey, kUnlockReplayed);
        return;
    }
    prefs.setInt(scene, 1);
    GetNextUnlock(world);
}

void ItemInfo::Start() {
    // Must precede the Checklevel call below, so that card 0 reads as open even with an empty
    // store. Each card writes it whatever its own id, so the order in which cards start does not
    // matter.
    eng::prefs(world()).setInt(levelKey(0), 1);
    if (auto* b = itemBtn.get())
        b->onClick.AddListener(*this, [this] { UnlockLevel(); });
    else
        log().write("ItemInfo: itemBtn is not set; the card cannot be pressed");
    UnlockOrLocklevel(Checklevel());
}

bool ItemInfo::Checklevel() const {
    return eng::prefs(world()).getInt(levelKey(id_Level)) == 1;
}

void ItemInfo::UnlockOrLocklevel(bool val) {
    auto* lock = lockIcon.get();
    if (!val) {
        if (lock) lock->SetActive(true);
        return;
    }
    if (lock) lock->SetActive(false);
    // A missing "Unlock" reads 0, so on a fresh store card 0 is the one that pulses.
    if (id_Level != eng::prefs(world()).getInt(kUnlockKey)) return;
    auto* card = _card.get();
    if (!card) {
        log().write("ItemInfo: _card is not set; no pulse");
        return;
    }
    eng::tweens(world())
        .scale(*card, {1.05f, 1.05f, 1.0f}, 0.5f)
        .setEase(eng::Ease::Linear)
        .setLoopPingPong(-1);
    pulsing_ = true;
}

void ItemInfo::UnlockLevel() {
    if (!Checklevel()) return;
    // Looked up only after the card is known to be open, so a closed card ends silently above.
    const auto scene = levelSceneOf(id_Level);
    if (!scene) {
        log().write(std::string("ItemInfo: card id ")
                        .append(std::to_string(id_Level))
                        .append(" is not a level (0 to 3); nothing opens"));
        return;
    }
    Loading::LoadingScene(world(), *scene);
}

void ItemInfo::check(eng::SceneCheck& check) const {
    check.require("itemBtn", itemBtn);
    check.require("_card", _card);
    check.require("lockIcon", lockIcon);
    if (!levelSceneOf(id_Level))
        check.fail(
            "id_Level",
            std::string("is ").append(std::to_string(id_Level)).append(", not a card id (0 to 3)"));
}

}  // namespace game

#include "game/shell/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace game {

namespace {
struct GameManagerStatics {
    eng::Ref<GameManager> instance;
};
}  // namespace

GameManager* GameManager::instance(eng::World& world) {
    return world.statics<GameManagerStatics>().instance.get();
}

void GameManager::Awake() {
    world().statics<GameManagerStatics>().instance = this;
}

void GameManager::ShowConfetti() {
    auto* confetti = P_Confitte.get();
    if (!confetti) {
        log().write("GameManager: P_Confitte is not set; no confetti");
        return;
    }
    confetti->SetActive(true);
}

void GameManager::check(eng::SceneCheck& check) const {
    // The confetti is optional: only the level scenes show it. Their own check asks for it.
    if (P_Confitte.isSet()) check.require("P_Confitte", P_Confitte);
}

}  // namespace game

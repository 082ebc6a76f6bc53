/*
 * Registers the scene's manager in the world's statics and ties the volume sliders to the
 * SoundManager. Awake stores the instance; Start copies the stored levels into the sliders and
 * then subscribes to them, so later changes flow from slider to SoundManager. The scene fields are
 * optional, and a missing one skips only its own part.
 */
#include "game/shell/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/shell/parental_gate.h"
#include "game/shell/sound_manager.h"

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

void GameManager::Start() {
    auto* sound = sound_Slider.get();
    auto* music = music_Slider.get();
    if (!sound && !music) return;  // a scene without the settings
    auto* manager = SoundManager::Instance(world());
    if (!manager) {
        log().write("GameManager: no SoundManager; the volume sliders stay as they are");
        return;
    }
    if (sound) {
        // Set without notifying and before the listener is added, so showing the stored level is
        // not taken for a change by the player. SoundCheck takes true for the effects level and
        // false for the music level.
        sound->SetValueWithoutNotify(manager->SoundCheck(true));
        sound->onValueChanged.AddListener(*this, [this](float v) {
            // Looked up again at each change instead of capturing `manager`, so the listener never
            // holds a pointer that may have gone stale.
            if (auto* m = SoundManager::Instance(world())) m->Sound_vol(v);
        });
    }
    if (music) {
        music->SetValueWithoutNotify(manager->SoundCheck(false));
        music->onValueChanged.AddListener(*this, [this](float v) {
            if (auto* m = SoundManager::Instance(world())) m->BGSound(v);
        });
    }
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
    // An unassigned slider passes, while an assigned one must satisfy the check.
    if (sound_Slider.isSet()) check.require("sound_Slider", sound_Slider);
    if (music_Slider.isSet()) check.require("music_Slider", music_Slider);
    if (parentalGate.isSet()) check.require("parentalGate", parentalGate);
}

}  // namespace game

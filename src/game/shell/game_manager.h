// The scene's game manager: what every screen of the game reaches through it. Each scene that
// needs one has its own; GameManager::instance names the current scene's, the newest one
// created, and reads nullptr once that scene is gone. For now it carries the level's
// confetti, which the before/after reveal shows, and the menu's two volume sliders: as the
// manager starts, each takes its stored level, and every change then goes to the sound
// manager, which stores it ("Sound", "Music"). A scene without sliders skips that set-up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"

namespace eng {
class World;
}

namespace game {

class GameManager : public eng::Component {
  public:
    ENG_COMPONENT(GameManager)

    // The current scene's manager, or nullptr when the scene has none (or it is gone).
    static GameManager* instance(eng::World& world);

    // --- authored with the scene
    eng::Ref<eng::GameObject> P_Confitte;  // the level's confetti, shown by the reveal
    eng::Ref<eng::Slider> sound_Slider;    // optional: the effects volume, 0 to 1
    eng::Ref<eng::Slider> music_Slider;    // optional: the music volume, 0 to 1

    // Shows the confetti; a scene without one gets a log line and nothing else.
    void ShowConfetti();

    // --- menu buttons, settings sliders and leaving a level (added with the menu screens)

    // Becomes the instance of this run's current scene.
    void Awake() override;
    // The sliders take the stored levels and are wired to the sound manager.
    void Start() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

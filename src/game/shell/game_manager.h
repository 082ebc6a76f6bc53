// The scene's game manager: what every screen of the game reaches through it. Each scene that
// needs one has its own; GameManager::instance names the current scene's, the newest one
// created, and reads nullptr once that scene is gone. For now it carries the level's
// confetti, which the before/after reveal shows.
//
// The menu's buttons, the settings sliders and leaving a level are added to this class in
// the section marked below; the reveal needs only `instance` and `P_Confitte`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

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

    // Shows the confetti; a scene without one gets a log line and nothing else.
    void ShowConfetti();

    // --- menu buttons, settings sliders and leaving a level (added with the menu screens)

    // Becomes the instance of this run's current scene.
    void Awake() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

/*
 * Hooks the level's two ways out to the game manager's scene changes. The home button runs its own
 * ButtonClick before it asks for the menu; a null leave button is passed over.
 */
#include "scenes/level_exits.h"

#include "engine/ui/button.h"
#include "game/shell/game_manager.h"
#include "game/shell/screen_utilities.h"
#include "scenes/scene_kit.h"
#include "scenes/shell_scenes.h"

namespace scenes {

void addLevelExits(Kit& kit, game::GameManager& manager, eng::Button* leave) {
    if (leave) leave->onClick.AddListener(manager, [m = &manager] { m->SceneChange(kMapScene); });
    auto& home = kit.placedTouchable("HomeButton", nullptr);
    auto& click = home.add<game::ButtonClick>();
    home.add<eng::Button>().onClick.AddListener(manager, [m = &manager, c = &click] {
        c->OnClick();
        m->GoToHome(kMenuScene);
    });
}

}  // namespace scenes

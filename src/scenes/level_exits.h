// The ways out of a level: the reveal's leave button goes back to the level map (recording
// the level as completed), and a home button in the corner goes to the main menu.
#pragma once

namespace eng {
class Button;
}
namespace game {
class GameManager;
}

namespace scenes {

class Kit;

// Wires `leave` (may be null: then only the home button) and places "HomeButton".
void addLevelExits(Kit& kit, game::GameManager& manager, eng::Button* leave);

}  // namespace scenes

// The levels' files in the browser build come in packages the page fetches (web/page.js):
// the screens' before the first frame, a level's as the game is about to open it (and all of
// them in the background once the first frame is up). A scene asked for is built once the
// page has written its packages into the page's file system, the sprites they bring listed
// first; until then the scene before it stays on, with the page's loading bar over it. A
// package that cannot be fetched is named on the page and in the log; the page offers to try
// again or to go back to the level map. Natively all assets are on disk: nothing here does
// anything.
#pragma once

#include <string>

namespace eng {
class World;
}

namespace frontend {
class SpriteRegistry;
}

namespace frontend::web {

// Holds every scene the world is asked to load until the page has its packages; the new
// sprites are then added to `sprites` from `spriteDir`, the new sound clips to the mixer.
void installPackageGate(eng::World& world, SpriteRegistry& sprites, const std::string& spriteDir);

// Carries out what the page asked for since the last turn: "back" opens the level map; a
// level's name opens it through the loading screen, as the level map does.
void takePageRequests(eng::World& world);

}  // namespace frontend::web

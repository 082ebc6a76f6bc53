// The screens around the levels, each laid out by its own file in the layout folder
// (<Scene>.json, extending shell.json): the consent gate (build index 0), the splash
// (index 1), the main menu, the level map, and the loading screen between them. The game's
// scenes are registered in build order: these five, then the four levels.
#pragma once

#include <string>

namespace eng {
class SceneRegistry;
}

namespace scenes {

inline constexpr const char* kConsentScene = "Consent";
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr const char* kMapScene = "LevelSelection";
inline constexpr const char* kLoadingScene = "Loading";

// The five screens, laid out from `layoutDir` (the levels' files there give the cards their
// customers).
void registerShellScenesFrom(eng::SceneRegistry& scenes, const std::string& layoutDir);
// Every scene of the game in build order: the screens, then the levels.
void registerGameScenesFrom(eng::SceneRegistry& scenes, const std::string& layoutDir);
// The same from the source tree's layout folder (the tests').
void registerGameScenes(eng::SceneRegistry& scenes);

}  // namespace scenes

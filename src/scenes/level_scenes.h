// The level scenes of the game, registered by name: "Customer1" and "Customer4" (the boys),
// "Customer2" and "Customer3" (the girls). Each reads its placements from <Scene>.json in a
// layout folder every time it is built; a layout that cannot be read, or does not fit the
// scene, stops the scene from starting with an error that names the file, the object and
// the field.
#pragma once

#include <string>

namespace eng {
class SceneRegistry;
}

namespace scenes {

// The level scenes, laid out from the layout folder `layoutDir`.
void registerLevelScenesFrom(eng::SceneRegistry& scenes, const std::string& layoutDir);
// The same, from the source tree's layout folder (the tests' and the tools').
void registerLevelScenes(eng::SceneRegistry& scenes);
// The source tree's layout folder.
std::string sourceLayoutDir();

}  // namespace scenes

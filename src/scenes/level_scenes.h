// The level scenes of the game, registered by name: "Customer1" and "Customer4" (the boys),
// "Customer2" and "Customer3" (the girls).
#pragma once

namespace eng {
class SceneRegistry;
}

namespace scenes {

void registerLevelScenes(eng::SceneRegistry& scenes);

}  // namespace scenes

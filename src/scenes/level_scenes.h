// The level scenes of the game, registered by name: "Customer1" and "Customer4" (the boys).
#pragma once

namespace eng {
class SceneRegistry;
}

namespace scenes {

void registerLevelScenes(eng::SceneRegistry& scenes);

}  // namespace scenes

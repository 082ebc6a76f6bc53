// The level tests build a registered level (laid out by its layout file) and then break it.
#pragma once

#include <string>

#include "engine/core/scene.h"
#include "scenes/level_scenes.h"

namespace level_test {

// The builder the game registers for the level `scene`.
inline eng::SceneBuilder levelBuilder(const std::string& scene) {
    eng::SceneRegistry levels;
    scenes::registerLevelScenes(levels);
    return *levels.builder(*levels.indexOf(scene));
}

}  // namespace level_test

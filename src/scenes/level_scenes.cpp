#include "scenes/level_scenes.h"

#include "engine/core/scene.h"
#include "scenes/boy_level.h"
#include "scenes/girl_level.h"

namespace scenes {

void registerLevelScenes(eng::SceneRegistry& scenes) {
    for (const BoyLevel& level : {customer1(), customer4()})
        scenes.add(level.scene, [level](eng::World& w) { buildBoyLevel(w, level); });
    for (const GirlLevel& level : {customer2(), customer3()})
        scenes.add(level.scene, [level](eng::World& w) { buildGirlLevel(w, level); });
}

}  // namespace scenes

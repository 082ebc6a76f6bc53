#include "scenes/level_scenes.h"

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "scenes/boy_level.h"
#include "scenes/girl_level.h"
#include "scenes/layout.h"

#ifndef SALON_LAYOUT_DIR
#define SALON_LAYOUT_DIR "assets/layout"
#endif

namespace scenes {

namespace {

// Reads the scene's layout, builds the scene from it, and refuses the scene if the layout
// is broken or holds entries the scene does not have.
template <class Level, class Build>
void addLevel(eng::SceneRegistry& scenes, const std::string& dir, const Level& level, Build build) {
    const std::string file = (std::filesystem::path(dir) / (level.scene + ".json")).string();
    scenes.add(level.scene, [level, file, build](eng::World& w) {
        try {
            const Layout layout = Layout::read(file);
            build(w, level, layout);
            layout.requireAllUsed();
        } catch (const LayoutError& e) {
            w.failBuild("Scene \"" + level.scene + "\": layout " + e.what());
        }
    });
}

}  // namespace

void registerLevelScenesFrom(eng::SceneRegistry& scenes, const std::string& layoutDir) {
    for (const BoyLevel& level : {customer1(), customer4()})
        addLevel(scenes, layoutDir, level, buildBoyLevel);
    for (const GirlLevel& level : {customer2(), customer3()})
        addLevel(scenes, layoutDir, level, buildGirlLevel);
}

void registerLevelScenes(eng::SceneRegistry& scenes) {
    registerLevelScenesFrom(scenes, sourceLayoutDir());
}

std::string sourceLayoutDir() {
    return SALON_LAYOUT_DIR;
}

}  // namespace scenes

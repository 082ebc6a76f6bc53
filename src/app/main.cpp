// The salon command. `salon --help` lists the options.
#include <chrono>
#include <iostream>

#include "app/app.h"
#include "app/demo_scenes.h"
#include "engine/core/scene.h"
#include "scenes/level_scenes.h"

namespace {

// Every scene the game has, in build-index order.
void registerScenes(eng::SceneRegistry& scenes) {
    scenes::registerLevelScenes(scenes);
    frontend::registerDemoScenes(scenes);
}

}  // namespace

int main(int argc, char** argv) {
    frontend::RunOptions options;
    options.started = std::chrono::steady_clock::now();
    if (auto code = frontend::parseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *code;
    return frontend::runSalon(options, registerScenes, std::cout, std::cerr);
}

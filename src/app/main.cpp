// The salon command. `salon --help` lists the options.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/app.h"
#include "app/demo_scenes.h"
#include "app/web/page_events.h"
#include "engine/core/scene.h"
#include "scenes/level_scenes.h"
#include "scenes/shell_scenes.h"

int main(int argc, char** argv) {
    frontend::RunOptions options;
    options.started = std::chrono::steady_clock::now();
    if (auto code = frontend::parseCommandLine(argc, argv, options, std::cout, std::cerr))
        return frontend::withOutputChecked(*code, std::cout, std::cerr);
    // Every scene the game has, in build-index order; the levels laid out by the layouts
    // among the assets, or by those in the folder --watch names.
    const std::string layouts =
        !options.watchDir.empty()
            ? options.watchDir
            : (std::filesystem::path(frontend::findAssetDir(options.assetsDir)) / "layout")
                  .string();
    const auto registerScenes = [&layouts](eng::SceneRegistry& scenes) {
        scenes::registerGameScenesFrom(scenes, layouts);
        frontend::registerDemoScenes(scenes);
    };
    const int code = frontend::runSalon(options, registerScenes, std::cout, std::cerr);
    frontend::web::gameEnded(code);
    return code;
}

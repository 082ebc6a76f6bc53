#include "app/window_listener.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "frontend/window_platform.h"

namespace frontend {
namespace fs = std::filesystem;

void AppListener::onPointer(const RawPointerEvent& e) {
    auto& input = world_.system<eng::InputSystem>();
    using P = RawPointerEvent::Phase;
    if (!e.touch) {
        switch (e.phase) {
            case P::Down:
                input.mouseDown(e.position);
                break;
            case P::Move:
                input.mouseMove(e.position);
                break;
            case P::Up:
                input.mouseUp(e.position);
                break;
            // Released where nothing can be clicked: the press and any drag end, no click.
            case P::Cancel:
                input.mouseUp({-1e6f, -1e6f});
                break;
        }
        return;
    }
    switch (e.phase) {
        case P::Down:
            input.touchBegan(e.id, e.position);
            break;
        case P::Move:
            input.touchMoved(e.id, e.position);
            break;
        case P::Up:
            input.touchEnded(e.id, e.position);
            break;
        case P::Cancel:
            input.touchCancelled(e.id, e.position);
            break;
    }
}

void AppListener::onBack() {
    world_.log().write("app: back");
}

void AppListener::onBackground() {
    world_.log().write("app: background");
    platform_.appState(eng::AppState::Background);
}

void AppListener::onForeground() {
    world_.log().write("app: foreground");
    platform_.appState(eng::AppState::Foreground);
}

namespace {
fs::path settingsFile(const std::string& dataDir) {
    return fs::path(dataDir) / "window.txt";
}
}  // namespace

void WindowSettings::load(const std::string& dataDir) {
    std::ifstream in(settingsFile(dataDir));
    std::string key;
    int value = 0;
    while (in >> key >> value)
        if (key == "fullscreen") fullscreen = value != 0;
}

void WindowSettings::save(const std::string& dataDir, eng::Log& log) const {
    std::ofstream outFile(settingsFile(dataDir), std::ios::trunc);
    outFile << "fullscreen " << (fullscreen ? 1 : 0) << "\n";
    if (!outFile) log.write("window: cannot save settings to " + settingsFile(dataDir).string());
}

}  // namespace frontend

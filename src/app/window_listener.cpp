#include "app/window_listener.h"

#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/safe_file.h"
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

std::string WindowSettings::load(const std::string& dataDir) {
    std::string why;
    bool missing = false;
    const auto text = eng::readRegularFile(settingsFile(dataDir), kMaxFileBytes, &why, &missing);
    if (!text) return missing ? std::string() : "window: settings not read: " + why;
    std::istringstream in(*text);
    std::string key;
    int value = 0;
    while (in >> key >> value)
        if (key == "fullscreen") fullscreen = value != 0;
    return {};
}

void WindowSettings::save(const std::string& dataDir, eng::Log& log) const {
    std::string why;
    if (!eng::replaceFile(settingsFile(dataDir), fullscreen ? "fullscreen 1\n" : "fullscreen 0\n",
                          &why, {0600, true}))
        log.write("window: settings not saved: " + why);
}

}  // namespace frontend

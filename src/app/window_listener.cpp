/*
 * Hands the window's events to the world's input system and to the platform, and keeps the full
 * screen choice in the preference store. Pointer events go straight through, each phase to its
 * matching input call, with no state kept here. The settings are read from the store first and
 * from the old text file only when the store has no value.
 */
#include "app/window_listener.h"

#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/safe_file.h"
#include "engine/prefs/prefs.h"
#include "frontend/window_platform.h"

namespace frontend {
namespace fs = std::filesystem;

void AppListener::onPointer(const RawPointerEvent& e) {
    auto& input = world_.system<eng::InputSystem>();
    using P = RawPointerEvent::Phase;
    // A mouse has a single pointer and passes no id; touches carry theirs so that several fingers
    // stay apart.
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

std::string WindowSettings::load(eng::Prefs& prefs, const std::string& dataDir) {
    // A stored value wins, even a 0 for off: the old file is then not opened at all.
    if (prefs.hasKey(kFullscreenKey)) {
        fullscreen = prefs.getInt(kFullscreenKey) != 0;
        return {};
    }
    std::string why;
    bool missing = false;
    const auto text =
        eng::readRegularFile(fs::path(dataDir) / kOldFileName, kMaxFileBytes, &why, &missing);
    // No old file is the normal case and gives an empty reason. After a failed read nothing is
    // saved, so the next run tries the file again.
    if (!text) return missing ? std::string() : "window: settings not read: " + why;
    std::istringstream in(*text);
    std::string key;
    int value = 0;
    // Reads pairs of a word and a whole number, stopping at the first that does not fit:
    // "fullscreen 1" turns it on, other words are skipped, and the last "fullscreen" counts.
    while (in >> key >> value)
        if (key == "fullscreen") fullscreen = value != 0;
    // Saved even when the file named no "fullscreen", so the key exists and later runs leave the
    // file alone.
    save(prefs);
    return {};
}

void WindowSettings::save(eng::Prefs& prefs) const {
    prefs.setInt(kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace frontend

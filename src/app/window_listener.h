// What the window tells the game: pointers to the input system, trips to the background and
// back to the platform, back and quit to the log and the loop; and the window's settings kept
// between runs (full screen).
#pragma once

#include <cstddef>
#include <string>

#include "frontend/events.h"

namespace eng {
class World;
class Log;
class Prefs;
}  // namespace eng

namespace frontend {

class WindowPlatform;

class AppListener : public FrontendListener {
  public:
    AppListener(eng::World& world, WindowPlatform& platform) : world_(world), platform_(platform) {}
    void onPointer(const RawPointerEvent& e) override;
    void onBack() override;
    void onBackground() override;
    void onForeground() override;
    void onQuit() override { quit = true; }
    bool quit = false;

  private:
    eng::World& world_;
    WindowPlatform& platform_;
};

// The window's settings, kept in the preference store: full screen under "Fullscreen". A
// window.txt left in the data folder by an older game is read once, when the store has no
// such key yet, and only when it is a regular file (no link, FIFO or device) of at most
// kMaxFileBytes; its value then moves into the store.
struct WindowSettings {
    static constexpr std::size_t kMaxFileBytes = 4096;
    static constexpr const char* kFullscreenKey = "Fullscreen";
    static constexpr const char* kOldFileName = "window.txt";
    bool fullscreen = false;
    // Empty when the setting was read (or nothing was there to read), else why the old file
    // was not read, for the log.
    std::string load(eng::Prefs& prefs, const std::string& dataDir);
    // Sets the key; the store commits it at the end of the frame.
    void save(eng::Prefs& prefs) const;
};

}  // namespace frontend

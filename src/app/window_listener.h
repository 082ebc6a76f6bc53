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

// window.txt in the data folder: read only when it is a regular file (no link, FIFO or
// device) of at most kMaxFileBytes, else left as it is (`load` returns the line for the log);
// written whole by a temporary file renamed into place.
struct WindowSettings {
    static constexpr std::size_t kMaxFileBytes = 4096;
    bool fullscreen = false;
    // Empty when the file was read or is missing, else why it was not read.
    std::string load(const std::string& dataDir);
    void save(const std::string& dataDir, eng::Log& log) const;
};

}  // namespace frontend

// What the window tells the game: pointers to the input system, trips to the background and
// back to the platform, back and quit to the log and the loop; and the window's settings kept
// between runs (full screen).
#pragma once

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

struct WindowSettings {
    bool fullscreen = false;
    void load(const std::string& dataDir);
    void save(const std::string& dataDir, eng::Log& log) const;
};

}  // namespace frontend

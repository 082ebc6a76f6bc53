// Setting up one run of the salon command, the first of its three parts (set-up, then the
// headless loop or the window loop; what was set up goes down again as the run ends):
// SDL, the data folder and the log, the engine and the scenes (--list-scenes and
// --dump-scene end here), the platform and the sound, then the first scene made ready on a
// worker while the display opens, and the font.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/replay/recording.h"
#include "app/window_listener.h"
#include "engine/core/world.h"
#include "frontend/display.h"
#include "frontend/sprites.h"

namespace frontend {

class WindowPlatform;

// SDL started for a run, and quit (SDL_ttf too) when the run ends.
class SdlRun {
  public:
    SdlRun();
    ~SdlRun();
    SdlRun(const SdlRun&) = delete;
    SdlRun& operator=(const SdlRun&) = delete;
    bool started() const { return started_; }

  private:
    bool started_ = false;
};

// What a run holds once it is set up; the loops run it.
struct RunSession {
    explicit RunSession(std::uint64_t seed) : world(eng::WorldConfig{seed, false}) {}
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Writes "salon: first frame drawn N ms after start" to the log the first time only.
    void noteFrameDrawn(std::chrono::steady_clock::time_point started);
    bool frameDrawn() const { return frameDrawn_; }

    eng::World world;
    SpriteRegistry sprites;
    std::unique_ptr<Display> display;          // goes before the sprites it draws
    WindowPlatform* windowPlatform = nullptr;  // a window run's platform (the world owns it)
    WindowSettings settings;                   // the window's, kept in the data folder
    std::string dataDir;
    // A window run's memory for its first frame (its textures, its scratch masks: see
    // HeapReserve), let go as that frame starts.
    HeapReserve firstFrameMemory;
    // With --record: the preference store's values as it opened, before the run set any.
    std::vector<RecordedPref> prefsAtOpen;

  private:
    bool frameDrawn_ = false;
};

// The data folder of a run: --data-dir, else the user's (engine/platform/data_dir.h); nothing
// when there is neither.
std::optional<std::string> dataDirOf(const RunOptions& options);

// Sets the run up (see above). Nothing when a loop is to run next; else the exit code to end
// the run with now (kExitOk after --list-scenes or --dump-scene), with a message on `err`.
// `noDisplay` says that the run ended because no window or renderer could be had.
std::optional<int> setUpRun(RunSession& session, const RunOptions& options,
                            const SceneRegistration& registerScenes, std::ostream& out,
                            std::ostream& err, bool& noDisplay);

}  // namespace frontend

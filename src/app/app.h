// The `salon` command: its options, and one run of the game in a window or headless.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class SceneRegistry;
}

namespace frontend {

struct Recording;

struct RunOptions {
    bool headless = false;
    std::string scene;              // "" : the first registered scene
    std::optional<double> seconds;  // game time to run, then stop
    std::optional<long> frames;     // frames to run, then stop
    std::string screenshot;         // PNG of the last frame
    std::string shotsDir;           // one PNG per second of game time
    std::string dataDir;            // "" : the user's data folder (engine/platform/data_dir.h)
    // The user's home folder in the password database ("" : none); unset: asked of the system.
    std::optional<std::string> passwordHome;
    std::uint64_t seed = 1;
    std::string logFile;              // "" : log.txt in the data directory
    std::string bench;                // "peer-scene"
    std::string assetsDir;            // "" : built-in search
    int width = 1920, height = 1080;  // headless surface size
    bool listScenes = false;
    bool dumpScene = false;    // print every object and component of the scene, then stop
    bool gl = false;           // headless: offscreen OpenGL where it can be had
    bool autoplay = false;     // the bot plays the level to the makeover
    double taskSeconds = 180;  // autoplay: game time one task may take
    std::string watchDir;      // "" : the layouts among the assets, read as each scene loads
    std::string ads;           // the ad network's setting; "" : "fill" in a window, "none" headless
    bool offline = false;      // the device reports no network (no ad loads)
    std::string consent = "not-required";  // the consent service's answer (--consent MODE)
    // Window runs, for tests: the game plays at this many times its pace in fixed steps
    // (several a presented frame); nothing: the window follows the real time of each frame.
    std::optional<double> speed;
    // --monkey: game seconds of random play with the invariants checked every frame (0: none);
    // headless unless `window`.
    double monkeySeconds = 0;
    bool window = false;
    std::string hashesFile;  // headless --monkey: the state hash of every frame ("" : none)
    // Draw every picture every frame, the unchanged ones too (and in a window at the full
    // rate while nobody touches the game): for comparisons.
    bool drawWhole = false;
    // Window runs: how frames reach the screen (auto, swap, surface; DisplayConfig::Present).
    // With drawWhole, always the swap.
    std::string present = "auto";
    std::string frameStats;  // the frame-time report's file ("" : none)
    std::string recordFile;  // --record: the play's input written here ("" : none)
    std::string replayFile;  // --replay: the recorded play to play again ("" : none)
    // --replay: the recording read (app/replay/replay_run.h), once the run's options are made.
    std::shared_ptr<const Recording> replaying;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Parses the command line. Returns an exit code when the run should end now (--help: 0,
// a bad argument: 2, with the message on `err`), or nothing to go on.
std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& options,
                                    std::ostream& out, std::ostream& err);

using SceneRegistration = std::function<void(eng::SceneRegistry&)>;

// Runs the game; returns the process exit code. Messages for the user go to `err`.
int runSalon(const RunOptions& options, const SceneRegistration& registerScenes, std::ostream& out,
             std::ostream& err);

// `code`, once what was printed on `out` is flushed; kExitIo (in place of kExitOk) when it
// could not be written (a full disk, a closed pipe), said on `err` with the system's reason.
int withOutputChecked(int code, std::ostream& out, std::ostream& err);

// Exit codes. kExitUsage also when no data folder can be had (no --data-dir, and neither
// XDG_DATA_HOME nor HOME is absolute).
inline constexpr int kExitOk = 0, kExitUsage = 2, kExitScene = 3, kExitAsset = 4, kExitDisplay = 5,
                     kExitIo = 6, kExitBot = 7, kExitEndState = 8, kExitBreach = 9,
                     kExitDiverged = 10;

// Where the built sprites and font are looked for: $SALON_ASSETS, assets/ beside the
// executable, then the build tree.
std::string findAssetDir(const std::string& overrideDir);

}  // namespace frontend

/*
 * Runs the game from command line to exit code. parseCommandLine fills the options, and runSalon
 * hands them to runOnce, trying a second time headless when no display opens. runOnce sets up SDL,
 * the data folder, the log and the world, then lets a worker load the first scene while the
 * calling thread opens the display. The two join before the scene is drawn, and control passes to
 * the bot, the headless loop or the window loop. A benchmark run branches off early into runBench,
 * with its own world and display. Failures travel back as exit codes, with their messages on the
 * error stream.
 */
#include "frontend/app.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "frontend/autoplay.h"
#include "frontend/demo_scenes.h"
#include "frontend/display.h"
#include "frontend/draw_system.h"
#include "frontend/events.h"
#include "frontend/mixer_backend.h"
#include "frontend/scene_sprites.h"
#include "frontend/scratch_drawer.h"
#include "frontend/window_platform.h"

#ifndef SALON_BUILD_ASSET_DIR
#define SALON_BUILD_ASSET_DIR ""
#endif

namespace frontend {
namespace fs = std::filesystem;

// Returns an exit code when the process should stop at once, for help or a bad argument, and
// nothing when the run should go on. Options are written straight into `o`, so one that is not
// given keeps the value it came in with.
std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& o,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Salon: a salon-and-makeover game. With no options it opens the game in a window."};
    app.add_flag("--headless", o.headless,
                 "No window: run the fixed step as fast as the machine goes");
    app.add_option("--scene", o.scene, "Start in the scene with this name");
    auto* sec = app.add_option("--seconds", o.seconds, "Stop after this much game time (seconds)")
                    ->check(CLI::PositiveNumber);
    // The excludes call makes --frames together with --seconds a parse error, so a parsed command
    // line holds at most one of the two limits.
    app.add_option("--frames", o.frames, "Stop after this many frames")
        ->check(CLI::PositiveNumber)
        ->excludes(sec);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_option("--shots", o.shotsDir,
                   "Write one PNG per second of game time into this folder (with --autoplay: "
                   "one per finished task)");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for preferences, the log and photos (default: the XDG data directory)");
    app.add_option("--seed", o.seed, "Seed of the game's random numbers");
    app.add_option("--log", o.logFile,
                   "Write the debug log to this file (default: log.txt in the data dir)");
    app.add_option("--bench", o.bench, "Run a benchmark scene and print its RESULT line")
        ->check(CLI::IsMember({"peer-scene"}));
    app.add_option("--assets", o.assetsDir, "Folder of the built sprites and font");
    app.add_option("--size", o.width, "Width of the headless frame (height follows 16:9)")
        ->check(CLI::Range(16, 7680));
    app.add_flag("--autoplay", o.autoplay,
                 "A bot plays the level to the makeover (headless: as fast as the machine goes)");
    // Game time one task may take before the bot gives up (kept out of the help).
    app.add_option("--task-seconds", o.taskSeconds)->check(CLI::PositiveNumber)->group("");
    app.add_flag("--list-scenes", o.listScenes, "Print the names of the scenes and stop");
    app.add_flag("--gl", o.gl,
                 "Headless: draw with offscreen OpenGL where it can be had (default: software)");
    // The 5 seconds quoted here are set in two other places: the 300 frames in runOnce and the 5.0
    // in runSalon. Change them together.
    app.footer(
        "Headless runs stop after 5 seconds of game time unless --seconds or --frames says "
        "otherwise.\n"
        "--bench peer-scene reads bg.png, s0.png..s5.png and DejaVuSans.ttf from $PEER_ASSETS.\n"
        "Exit codes: 0 done, 2 bad argument, 3 unknown or broken scene, 4 missing or corrupt "
        "asset,\n"
        "5 no display, 6 a file could not be written, 7 the bot got stuck on a task.");
    // CallForHelp derives from ParseError, so it must be caught first; in the other order --help
    // would print an error and return the usage code.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "salon: " << e.what() << "\n"
            << "Run 'salon --help' for the options.\n";
        return kExitUsage;
    }
    // Integer division rounds down: 1280 gives 720, and 100 gives 56. The lower bound of 16 on
    // --size keeps the height at 9 or more.
    o.height = o.width * 9 / 16;
    return std::nullopt;
}

// Tries XDG_DATA_HOME, then HOME, then the temporary directory. A variable that is set but empty
// counts as not set, which avoids a path relative to the working directory.
std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return (fs::path(x) / "salon").string();
    if (const char* h = std::getenv("HOME"); h && *h)
        return (fs::path(h) / ".local" / "share" / "salon").string();
    return (fs::temp_directory_path() / "salon").string();
}

// The first match wins: the option, SALON_ASSETS, an assets folder beside the executable, then the
// folder fixed at build time. Only the one beside the executable is checked here, by its sprites
// subfolder; a wrong path from the other sources shows up when the sprites are listed.
std::string findAssetDir(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (const char* e = std::getenv("SALON_ASSETS"); e && *e) return e;
    std::error_code ec;
    // On Linux this link names the running executable, so the lookup does not depend on the
    // working directory. The error_code forms report failure without throwing, and a failed read
    // just moves on to the build folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside / "sprites", ec)) return beside.string();
    }
    return SALON_BUILD_ASSET_DIR;
}

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// User plus system time of the whole process, all threads together. The difference between two
// calls can therefore exceed the wall time between them when several cores are busy.
double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
           ru.ru_stime.tv_usec / 1e6;
}

// Settings of the window kept between runs (full screen).
struct WindowSettings {
    bool fullscreen = false;
    static fs::path file(const std::string& dataDir) { return fs::path(dataDir) / "window.txt"; }
    // Reads pairs such as "fullscreen 1". A missing file leaves the default, unknown keys are
    // passed over, and reading stops at the first value that is not a whole number.
    void load(const std::string& dataDir) {
        std::ifstream in(file(dataDir));
        std::string key;
        int value = 0;
        while (in >> key >> value)
            if (key == "fullscreen") fullscreen = value != 0;
    }
    void save(const std::string& dataDir, eng::Log& log) const {
        std::ofstream outFile(file(dataDir), std::ios::trunc);
        outFile << "fullscreen " << (fullscreen ? 1 : 0) << "\n";
        if (!outFile) log.write("window: cannot save settings to " + file(dataDir).string());
    }
};

// Takes over the pixels without copying them when the image has three channels. With any other
// channel count the caller gets a default-made image.
eng::RgbImage toRgb(Image img) {
    eng::RgbImage out;
    if (img.channels != 3) return out;
    out.width = img.width;
    out.height = img.height;
    out.pixels = std::move(img.pixels);
    return out;
}

// What the window tells the game: pointers to the input system, trips to the background and
// back to the platform, back and quit to the log and the loop.
class AppListener : public FrontendListener {
  public:
    AppListener(eng::World& world, WindowPlatform& platform) : world_(world), platform_(platform) {}
    void onPointer(const RawPointerEvent& e) override {
        auto& input = world_.system<eng::InputSystem>();
        using P = RawPointerEvent::Phase;
        // Mouse events carry no id to the input system, while touches pass theirs on so that
        // several fingers can be told apart.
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
    void onBack() override { world_.log().write("app: back"); }
    void onBackground() override {
        world_.log().write("app: background");
        platform_.appState(eng::AppState::Background);
    }
    void onForeground() override {
        world_.log().write("app: foreground");
        platform_.appState(eng::AppState::Foreground);
    }
    // Only raises a flag. The window loop tests it at the top of its next pass, so the pass in
    // progress still finishes its events and its frame.
    void onQuit() override { quit = true; }
    bool quit = false;

  private:
    eng::World& world_;
    WindowPlatform& platform_;
};

// Walks the object and its children depth first and adds one line for each picture whose sprite is
// unknown, so a sprite used twice is listed twice. Pictures with no sprite name are skipped.
// loadFirstScene cuts the sprite name back out of the line, so its opening text must keep its
// length.
void collectMissingSprites(const eng::GameObject& o,
                           const std::function<bool(const std::string&)>& has,
                           std::vector<std::string>& out) {
    for (const auto* p : o.getAll<eng::Picture>())
        if (!p->sprite.empty() && !has(p->sprite))
            out.push_back("sprite '" + p->sprite + "' used by '" + o.path() + "'");
    for (const eng::GameObject* c : o.children()) collectMissingSprites(*c, has, out);
}

// Reports a failure on the error stream and in the log alike. Callers turn the false result into
// kExitIo.
bool writeShot(const Image& img, const std::string& path, eng::Log& log, std::ostream& err) {
    std::string why;
    if (!writePng(path, img, why)) {
        err << "salon: " << why << "\n";
        log.write("screenshot: " + why);
        return false;
    }
    return true;
}

struct Percentiles {
    double median = 0, p90 = 0, mean = 0, min = 0, max = 0;
};
// Takes its own copy, since it sorts, and returns all zeros for an empty list. The median is the
// upper of the two middle values when the count is even: index 300 of 600.
Percentiles percentiles(std::vector<double> v) {
    Percentiles p;
    if (v.empty()) return p;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    double sum = 0;
    for (double x : v) sum += x;
    p.median = v[n / 2];
    // Nearest rank, rounded up and then made zero-based. For 5 samples 4.5 + 0.999999 truncates to
    // 5, giving index 4; a single sample gives index 0.
    p.p90 = v[static_cast<std::size_t>(0.9 * n + 0.999999) - 1];
    p.mean = sum / n;
    p.min = v.front();
    p.max = v.back();
    return p;
}

// Draws a fixed scene for 60 warm-up frames and 600 measured ones, then prints one RESULT line.
// The size stays 1280 by 720 whatever --size says, so that results can be compared.
int runBench(const RunOptions& o, std::ostream& out, std::ostream& err) {
    const char* dir = std::getenv("PEER_ASSETS");
    const std::string assets = dir && *dir ? dir : "assets";
    eng::World world(eng::WorldConfig{o.seed, false});
    eng::setUpEngine(world);
    world.system<eng::InputSystem>().setScreenSize({1280, 720});
    SpriteRegistry sprites;
    std::string error;
    for (const char* id : {"bg", "s0", "s1", "s2", "s3", "s4", "s5"}) {
        if (!sprites.addFile(id, assets + "/" + id + ".png", error)) {
            err << "salon: missing or corrupt asset: " << error << "\n";
            return kExitAsset;
        }
    }
    sprites.pack();
    DisplayConfig dc;
    dc.headless = o.headless;
    dc.offscreenGl = o.gl;
    dc.width = 1280;
    dc.height = 720;
    // Without vsync, presenting does not wait for the screen to refresh, so frame times show the
    // work done and not the refresh rate.
    dc.vsync = false;
    dc.windowX = dc.windowY = 0;
    dc.title = "salon bench";
    auto display = Display::open(dc, sprites, world.log(), error);
    if (!display) {
        err << "salon: " << error << "\n";
        return kExitDisplay;
    }
    Renderer& r = display->renderer();
    r.setReferenceSize({1280, 720});
    if (!r.text().setFont(assets + "/DejaVuSans.ttf", error)) {
        err << "salon: missing or corrupt asset: " << error << "\n";
        return kExitAsset;
    }
    // The builder asks for the line height of the font when the scene loads, so the font has to be
    // set before loadSceneNow.
    world.scenes().add("PeerScene",
                       [&](eng::World& w) { buildPeerScene(w, r.text().lineHeight(24)); });
    if (!world.loadSceneNow("PeerScene")) {
        for (const auto& e : world.sceneErrors()) err << "salon: " << e << "\n";
        return kExitScene;
    }
    out << "salon renderer=" << display->rendererName() << " batching="
        << (SDL_GetHint(SDL_HINT_RENDER_BATCHING) ? SDL_GetHint(SDL_HINT_RENDER_BATCHING) : "?")
        << "\n";
    DrawStats last;
    // Each draw overwrites the statistics, so the batches and quads in the RESULT line are those
    // of the last frame drawn.
    world.system<DrawSystem>().draw = [&](eng::World& w) { last = display->draw(w); };
    world.setDrawing(true);
    constexpr int kWarm = 60, kMeasured = 600;
    std::vector<double> dt;
    dt.reserve(kMeasured);
    auto prev = std::chrono::steady_clock::now();
    auto start = prev;
    double cpu0 = 0;
    // The clock is read at the top of each pass, so a sample is the length of the pass before it.
    // Passes 61 to 660 add the 600 samples; pass 660 only closes the last one and leaves before
    // stepping. Pass 60 starts the wall and CPU clocks, which keeps the warm-up out of them.
    for (int f = 0; f <= kWarm + kMeasured; ++f) {
        const auto now = std::chrono::steady_clock::now();
        if (f > kWarm) dt.push_back(std::chrono::duration<double, std::micro>(now - prev).count());
        if (f == kWarm) {
            start = now;
            cpu0 = cpuSeconds();
        }
        prev = now;
        if (f == kWarm + kMeasured) break;
        SDL_Event e;
        // A quit moves f to its last value. The current frame is still stepped and presented, then
        // the loop ends, and the RESULT line counts only the samples taken so far.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) f = kWarm + kMeasured;
        world.step();
        display->present();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpu0;
    // Samples are in microseconds; the division by 1000 below prints them as milliseconds.
    const Percentiles p = percentiles(dt);
    char line[512];
    std::snprintf(line, sizeof line,
                  "RESULT engine=%s frames=%zu median_ms=%.3f p90_ms=%.3f mean_ms=%.3f min_ms=%.3f "
                  "max_ms=%.3f window_wall_s=%.3f window_cpu_s=%.3f batches=%d quads=%d",
                  o.headless ? "salon-headless" : "salon", dt.size(), p.median / 1000, p.p90 / 1000,
                  p.mean / 1000, p.min / 1000, p.max / 1000, wall, cpu, last.batches, last.quads);
    out << line << std::endl;
    // Captured after the RESULT line is out, so writing the picture costs nothing in the measured
    // times.
    if (!o.screenshot.empty() &&
        !writeShot(display->capture(world), o.screenshot, world.log(), err))
        return kExitIo;
    return kExitOk;
}

}  // namespace

namespace {
// Declared ahead because runSalon calls it before its definition. Both unnamed namespace blocks in
// this source are the same namespace, so the names match.
int runOnce(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
            std::ostream& err, bool& noDisplay);
}

int runSalon(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
             std::ostream& err) {
    bool noDisplay = false;
    // Only a display that fails to open sets noDisplay; other failures return their code with no
    // second try. By the time this call returns, its world, display and SDL have been shut down,
    // so the second run starts from nothing.
    const int code = runOnce(o, registerScenes, out, err, noDisplay);
    if (!noDisplay || o.headless || !o.bench.empty()) return code;
    // No display here: show what the game does headless instead, and say where to look.
    RunOptions h = o;
    h.headless = true;
    // A window run may have no limit, but a headless one needs an end. A limit given by the user
    // is kept, and a bot run gets none here.
    if (!h.seconds && !h.frames && !o.autoplay) h.seconds = 5.0;
    if (h.shotsDir.empty())
        h.shotsDir =
            (fs::path(o.dataDir.empty() ? defaultDataDir() : o.dataDir) / "shots").string();
    out << "salon: no display, so running headless";
    // Headless steps count as 60 to the second, so 300 frames are announced as 5 s.
    if (h.frames || h.seconds) out << " for " << (h.frames ? *h.frames / 60.0 : *h.seconds) << " s";
    out << " of game time instead; screenshots go to " << h.shotsDir << "\n";
    bool again = false;
    const int hc = runOnce(h, registerScenes, out, err, again);
    if (hc == kExitOk) out << "salon: screenshots written to " << h.shotsDir << "\n";
    return hc;
}

namespace {

// Why the first scene cannot start: an exit code (kExitOk: it can) and what to print.
struct StartProblem {
    // The default means success, so an empty `return {}` from loadFirstScene reports that the
    // scene can start.
    int exitCode = kExitOk;
    std::string message;
};

// Lists the sprites, builds the first scene and, when `readPixels`, reads the sprites it
// shows; every picture the scene names must have its file.
StartProblem loadFirstScene(eng::World& world, SpriteRegistry& sprites, const std::string& scene,
                            const std::string& assetDir, eng::Vec2 reference, bool readPixels) {
    const std::string spriteDir = (fs::path(assetDir) / "sprites").string();
    std::string error;
    if (!sprites.addFolder(spriteDir, error))
        return {kExitAsset, "salon: missing or corrupt asset: " + error + "\n"};
    if (!world.loadSceneNow(scene)) {
        std::string m = "salon: scene '" + scene + "' cannot start:\n";
        for (const auto& e : world.sceneErrors()) m += "  " + e + "\n";
        return {kExitScene, m};
    }
    eng::layoutCanvases(world, reference);
    if (!registerScratchPictures(world, spriteDir, error))
        return {kExitAsset, "salon: missing or corrupt asset: " + error + "\n"};
    std::vector<std::string> missing;
    // Gathers the missing sprites of the whole scene before failing, so that one run names them
    // all.
    for (const eng::GameObject* r : world.roots())
        collectMissingSprites(
            *r, [&](const std::string& id) { return sprites.contains(id); }, missing);
    if (!missing.empty()) {
        std::string m;
        // Each line starts with "sprite '", which is 8 characters, so the name runs from index 8
        // to the next quote. For "sprite 'hat' used by" the quote is at 11, the length is 3 and
        // the file shown is hat.png.
        for (const auto& line : missing)
            m += "salon: missing asset: " + line + " (no " + spriteDir + "/" +
                 line.substr(8, line.find('\'', 8) - 8) + ".png)\n";
        return {kExitAsset, m};
    }
    // Skipped for a run that draws nothing. The check for missing files above has been made by
    // then, so such a run still fails on a sprite that is not there.
    if (readPixels && !prepareSceneSprites(world, sprites, error))
        return {kExitAsset, "salon: missing or corrupt asset: " + error + "\n"};
    // The atlas pages of what the first frame shows too, so that the renderer only uploads
    // them (the other pages are painted as they go up, one at a time).
    if (readPixels) {
        const std::vector<int> shown = pagesHolding(spritesDrawnNow(world), sprites);
        if (!shown.empty()) sprites.paintPages(shown);
    }
    return {};
}

int runOnce(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
            std::ostream& err, bool& noDisplay) {
    tuneHeapForDrawing();
    // Only the event part of SDL starts here. A failure returns the display code but leaves
    // noDisplay false, so runSalon does not try again headless.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        err << "salon: cannot start SDL: " << SDL_GetError() << "\n";
        return kExitDisplay;
    }
    // Locals are destroyed in reverse order, so this guard, made before the world and the display,
    // shuts SDL down after both are gone. The font library is closed only if something started it.
    struct SdlQuit {
        ~SdlQuit() {
            if (TTF_WasInit()) TTF_Quit();
            SDL_Quit();
        }
    } sdlQuit;
    if (!o.bench.empty()) return runBench(o, out, err);

    // The data folder, the log.
    const std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    std::error_code ec;
    // The call's own result is of no use here, because it is also false for a folder that already
    // exists. The is_directory test decides.
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) {
        err << "salon: cannot make the data folder '" << dataDir << "'\n";
        return kExitIo;
    }
    eng::World world(eng::WorldConfig{o.seed, false});
    const std::string logFile =
        o.logFile.empty() ? (fs::path(dataDir) / "log.txt").string() : o.logFile;
    if (!world.log().openFile(logFile)) {
        err << "salon: cannot write the log file '" << logFile << "'\n";
        return kExitIo;
    }

    eng::setUpEngine(world);

    // Scenes.
    registerScenes(world.scenes());
    // Listing stops before assets, platform or display are touched, so it works on a machine that
    // has none of them.
    if (o.listScenes) {
        for (const auto& n : world.scenes().names()) out << n << "\n";
        return kExitOk;
    }
    if (world.scenes().size() == 0) {
        err << "salon: no scenes are registered\n";
        return kExitScene;
    }
    // Without --scene the first registered scene starts. The size check above must come first,
    // because nameOf(0) is dereferenced here.
    const std::string scene = o.scene.empty() ? *world.scenes().nameOf(0) : o.scene;
    if (!world.scenes().indexOf(scene)) {
        err << "salon: unknown scene '" << scene << "'. Scenes:";
        for (const auto& n : world.scenes().names()) err << " " << n;
        err << "\n";
        return kExitScene;
    }

    const std::string assetDir = findAssetDir(o.assetsDir);
    // Made before anything is loaded, so that a bad folder ends the run at once and not at the
    // first shot.
    if (!o.shotsDir.empty()) {
        fs::create_directories(o.shotsDir, ec);
        if (!fs::is_directory(o.shotsDir, ec)) {
            err << "salon: cannot make the shots folder '" << o.shotsDir << "'\n";
            return kExitIo;
        }
    }

    // The platform and the sound come first: the scene starts with them.
    std::unique_ptr<Display> display;
    const eng::Vec2 ref = Renderer::kReferenceSize;
    const eng::ScreenSize screen{static_cast<int>(ref.x), static_cast<int>(ref.y)};
    // Captures the display pointer by reference while it is still null. Until the display opens, a
    // capture gives an empty image; afterwards the same function sees the real display.
    auto captureNow = [&world, &display] {
        return display ? toRgb(display->captureScreen(world)) : eng::RgbImage{};
    };
    WindowPlatform* windowPlatform = nullptr;
    auto& services = world.system<eng::PlatformServices>();
    if (o.headless) {
        services.install(nullptr);
        services.headless()->setScreenSize(screen);
        services.headless()->setScreenSource(captureNow);
    } else {
        auto p = std::make_unique<WindowPlatform>(screen, captureNow);
        // The raw pointer is kept because ownership moves to the services on the next line. It
        // stays null in headless runs; the window loop needs it for its listener.
        windowPlatform = p.get();
        services.install(std::move(p));
        // Sound in the window; headless runs keep the silent recording backend.
        std::string error;
        auto mixer =
            MixerBackend::open((fs::path(assetDir) / "sounds").string(), world.log(), error);
        if (!mixer) {
            err << "salon: " << error << "\n";
            // rfind at position 0 is a test for a prefix. An error that begins with "sound '" is
            // blamed on an asset, any other on the machine.
            return error.rfind("sound '", 0) == 0 ? kExitAsset : kExitDisplay;
        }
        world.system<eng::AudioSystem>().setBackend(std::move(mixer));
    }

    // The first scene loads on a worker while the window opens: the sprite folder is listed,
    // the scene built and checked, and the sprites it shows read on every core. (Nothing a
    // scene does as it starts touches the display; the world is the worker's until then.)
    // A headless bot run with no screenshot draws nothing: it reads no pixels at all.
    const bool drawsNothing =
        o.headless && o.autoplay && o.shotsDir.empty() && o.screenshot.empty();
    SpriteRegistry sprites;
    // The async policy forces a thread of its own; the default policy could put the work off until
    // get() and lose the overlap. The lambda holds references, so this thread must leave the scene
    // alone until get() returns.
    auto loading = std::async(std::launch::async, [&]() -> StartProblem {
        return loadFirstScene(world, sprites, scene, assetDir, ref, !drawsNothing);
    });
    // (However the run ends from here on, the future waits for the worker before the world
    // and the sprites go: a future of std::async does.)
    WindowSettings settings;
    settings.load(dataDir);
    DisplayConfig dc;
    dc.headless = o.headless;
    dc.offscreenGl = o.gl;
    dc.width = o.headless ? o.width : 1280;
    dc.height = o.headless ? o.height : 720;
    dc.fullscreen = settings.fullscreen;
    std::string error;
    // The window is opened on the calling thread, since SDL expects window work on the main one.
    // `error` belongs to this thread; the worker keeps its own string inside loadFirstScene.
    display = Display::open(dc, sprites, world.log(), error);
    // Waits for the worker and looks at its result before the display's. With a broken scene and
    // no display, the scene is what gets reported, and noDisplay stays false, so the same failure
    // is not repeated headless.
    const StartProblem loaded = loading.get();
    if (loaded.exitCode != kExitOk) {
        err << loaded.message;
        return loaded.exitCode;
    }
    if (!display) {
        err << "salon: " << error << "\n";
        noDisplay = true;
        return kExitDisplay;
    }
    Renderer& renderer = display->renderer();
    addScratchDrawer(renderer);
    const std::string font = (fs::path(assetDir) / "fonts" / "DejaVuSans.ttf").string();
    if (!renderer.text().setFont(font, error)) {
        err << "salon: missing or corrupt asset: " << error << "\n";
        return kExitAsset;
    }
    world.log().write("salon: renderer " + display->rendererName() + ", assets " + assetDir);
    // The bot takes over both headless and window runs, so the loops below serve only runs without
    // it.
    if (o.autoplay) return runAutoplay(world, *display, o, out, err);

    // Seconds become frames at 60 a second, rounded up: 2.5 gives 150 and 0.51 gives 31. The small
    // subtraction keeps a product a hair above a whole number from adding a frame. The -1 is never
    // used as a limit, because the window loop tests the options itself.
    const long frameLimit = o.frames     ? *o.frames
                            : o.seconds  ? static_cast<long>(std::ceil(*o.seconds * 60.0 - 1e-6))
                            : o.headless ? 300
                                         : -1;
    auto& drawer = world.system<DrawSystem>();
    bool firstFrame = true;
    // Called after every draw but logs only once. The headless branch also reads firstFrame to
    // learn whether anything has been drawn.
    auto noteFirstFrame = [&] {
        if (!firstFrame) return;
        firstFrame = false;
        char msg[96];
        std::snprintf(msg, sizeof msg, "salon: first frame drawn %.1f ms after start",
                      msSince(o.started));
        world.log().write(msg);
    };
    int shotIndex = 0;
    bool ok = true;

    if (o.headless) {
        // This hook runs inside world.step, and only on frames for which setDrawing was given
        // true.
        drawer.draw = [&](eng::World& w) {
            display->draw(w);
            noteFirstFrame();
        };
        for (long f = 1; f <= frameLimit && ok && !services.quitRequested(); ++f) {
            // Frame 60, 120 and so on give one shot per second of game time, so the default 300
            // frames write shot_0001.png to shot_0005.png. Other frames are stepped without
            // drawing, except the last one when a screenshot is wanted.
            const bool shot = !o.shotsDir.empty() && f % 60 == 0;
            world.setDrawing(shot || (f == frameLimit && !o.screenshot.empty()));
            world.step();
            if (shot) {
                char name[32];
                std::snprintf(name, sizeof name, "shot_%04d.png", ++shotIndex);
                ok = writeShot(renderer.readPixels(), (fs::path(o.shotsDir) / name).string(),
                               world.log(), err);
            }
        }
        if (ok && !o.screenshot.empty()) {
            // Nothing may have been drawn yet, for example when the game asks to quit before the
            // last frame. One draw here gives readPixels a picture to read.
            if (firstFrame) display->draw(world);
            ok = writeShot(renderer.readPixels(), o.screenshot, world.log(), err);
        }
        return ok ? kExitOk : kExitIo;
    }

    // The window: draws when the picture changes, waits for events when nothing does.
    AppListener listener(world, *windowPlatform);
    EventAdapter events(listener);
    // Forces the next draw even when the digest is unchanged. It starts true, so the first frame
    // is drawn whatever its digest.
    bool redraw = true;
    bool drewThisFrame = false;
    std::uint64_t lastDigest = 0;
    int stillFrames = 0;
    // Compares a digest of the picture with that of the last frame drawn. When they match, drawing
    // and presenting are both skipped and the frame counts as still, which lets the loop below go
    // idle.
    drawer.draw = [&](eng::World& w) {
        const std::uint64_t d = renderer.digest(w);
        if (!redraw && d == lastDigest) {
            ++stillFrames;
            return;
        }
        stillFrames = 0;
        lastDigest = d;
        redraw = false;
        display->draw(w);
        display->present();
        noteFirstFrame();
        drewThisFrame = true;
    };
    world.setDrawing(true);
    auto prev = std::chrono::steady_clock::now();
    // Where vsync does not pace the loop (no compositor, a virtual display), frames are held
    // to about 60 a second.
    constexpr auto kFrameBudget = std::chrono::microseconds(16'500);
    long shotSecond = 0;
    for (long f = 1; !listener.quit && !services.quitRequested() && ok; ++f) {
        // Only a pass that drew is held back. The time since the last clock reading is taken off
        // the 16.5 ms budget and the rest is slept in whole milliseconds: after 4.2 ms, 12.3
        // remain and 12 are slept. A 60 Hz vsync takes about 16.7 ms, so it leaves nothing to
        // sleep.
        if (drewThisFrame) {
            const auto spent = std::chrono::steady_clock::now() - prev;
            if (spent < kFrameBudget)
                SDL_Delay(static_cast<Uint32>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(kFrameBudget - spent)
                        .count()));
            drewThisFrame = false;
        }
        // f starts at 1 and is tested before the frame runs, so exactly the requested number of
        // frames is run. The seconds limit uses game time, with a tiny margin for rounding.
        if (o.frames && f > *o.frames) break;
        if (o.seconds && world.time().time() >= *o.seconds - 1e-9) break;
        events.setLetterbox(display->windowLetterbox());
        SDL_Event e;
        // After two still frames, or in the background, the loop sleeps until an event comes or
        // 100 ms pass. The world is still advanced after a timeout, so a change that comes from
        // time alone is noticed and drawn.
        const bool idle = stillFrames >= 2 || events.inBackground();
        bool have = idle ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        while (have) {
            bool toggle = false;
            events.handle(e, toggle);
            if (toggle) {
                // The setting is read back from the display after the switch, so what is saved is
                // the mode really in force.
                display->setFullscreen(!display->fullscreen());
                settings.fullscreen = display->fullscreen();
                settings.save(dataDir, world.log());
            }
            // An exposed or resized window may have lost its contents although the scene, and so
            // its digest, is the same.
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                redraw = true;
            // Input ends the idle state, so the next passes poll without waiting. Window events
            // and quit do not count as activity.
            if (e.type != SDL_WINDOWEVENT && e.type != SDL_QUIT) stillFrames = 0;
            // Refreshed after each event, because a full-screen switch or a resize may move the
            // picture before the next pointer position in the queue is handled.
            events.setLetterbox(display->windowLetterbox());
            have = SDL_PollEvent(&e) != 0;
        }
        const auto now = std::chrono::steady_clock::now();
        // Real microseconds since the previous pass are scaled to engine ticks. The clock is read
        // before the frame, so time spent stepping, drawing and sleeping is counted in the next
        // pass.
        const auto real = std::chrono::duration_cast<std::chrono::microseconds>(now - prev).count();
        prev = now;
        world.frame(static_cast<eng::Ticks>(real) * (eng::kTicksPerSecond / 1000000));
        // Writes at most one shot per pass, when the whole second has grown. A jump from 1.9 to
        // 4.0 seconds gives a single file, so the number in the name counts files, not seconds.
        if (!o.shotsDir.empty() && static_cast<long>(world.time().time()) > shotSecond) {
            shotSecond = static_cast<long>(world.time().time());
            char name[32];
            std::snprintf(name, sizeof name, "shot_%04d.png", ++shotIndex);
            ok = writeShot(display->captureScreen(world), (fs::path(o.shotsDir) / name).string(),
                           world.log(), err);
        }
    }
    // Skipped when an earlier shot failed; that failure already decides the exit code.
    if (ok && !o.screenshot.empty())
        ok = writeShot(display->captureScreen(world), o.screenshot, world.log(), err);
    return ok ? kExitOk : kExitIo;
}

}  // namespace

}  // namespace frontend

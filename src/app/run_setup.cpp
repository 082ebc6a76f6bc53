#include "app/run_setup.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <ostream>

#include "app/ad_setup.h"
#include "app/first_scene.h"
#include "app/photo_gallery_setup.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_run.h"
#include "app/screenshot.h"
#include "app/web/page_events.h"
#include "app/web/scene_packages.h"
#include "engine/audio/audio_source.h"
#include "engine/core/printable.h"
#include "engine/core/scene.h"
#include "engine/core/threads.h"
#include "engine/debug/world_dump.h"
#include "engine/engine.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "frontend/leak_check.h"
#include "frontend/mixer_backend.h"
#include "frontend/runtime_image_drawer.h"
#include "frontend/scratch_drawer.h"
#include "frontend/window_platform.h"
#include "services/consent_service.h"

namespace frontend {
namespace fs = std::filesystem;

SdlRun::SdlRun() : started_(SDL_Init(SDL_INIT_EVENTS) == 0) {}

SdlRun::~SdlRun() {
    if (!started_) return;
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

void RunSession::noteFrameDrawn(std::chrono::steady_clock::time_point started) {
    if (frameDrawn_) return;
    frameDrawn_ = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    char msg[96];
    std::snprintf(msg, sizeof msg, "salon: first frame drawn %.1f ms after start", ms);
    world.log().write(msg);
    web::firstFrameDrawn(ms);
}

std::optional<std::string> dataDirOf(const RunOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    const auto dir = o.passwordHome
                         ? eng::dataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                                 o.passwordHome->c_str())
                         : eng::defaultDataDirectory();
    if (dir) return dir->string();
    return std::nullopt;
}

namespace {

// The data folder made, the log opened in it (or where --log says), the engine set up.
std::optional<int> openDataFolder(RunSession& s, const RunOptions& o, std::ostream& err) {
    const std::optional<std::string> dataDir = dataDirOf(o);
    if (!dataDir) {
        err << "salon: no folder for the game's files: neither XDG_DATA_HOME nor HOME is an "
               "absolute path, and the user has no home folder. Name one with --data-dir DIR.\n";
        return kExitUsage;
    }
    s.dataDir = *dataDir;
    std::string why;
    if (!eng::makeDataDirectory(s.dataDir, &why)) {
        err << "salon: cannot use the data folder '" << eng::printable(s.dataDir) << "': " << why
            << "\n";
        return kExitIo;
    }
    const std::string logFile =
        o.logFile.empty() ? (fs::path(s.dataDir) / "log.txt").string() : o.logFile;
    const auto kind =
        o.logFile.empty() ? eng::Log::FileKind::InDataFolder : eng::Log::FileKind::Named;
    if (!s.world.log().openFile(logFile, kind, &why)) {
        err << "salon: " << eng::printable(why) << "\n";
        return kExitIo;
    }
    eng::setUpEngine(s.world);
    if (o.replaying) {
        // A replay starts from the store as the recorded run found it, and keeps nothing.
        seedPrefs(eng::prefs(s.world), o.replaying->header.prefs);
        s.world.log().write(
            "salon: replay: the preference store runs in memory, from the recording's values");
        return std::nullopt;
    }
    // What the player set and reached (volumes, levels, full screen) is kept from run to run;
    // the store reports for itself a file it cannot use and then runs in memory.
    eng::prefs(s.world).open(s.dataDir);
    if (!o.recordFile.empty()) s.prefsAtOpen = prefsOf(eng::prefs(s.world));
    return std::nullopt;
}

// The scenes registered, and the one to start in chosen; --list-scenes and --dump-scene
// are answered here.
std::optional<int> chooseScene(RunSession& s, const RunOptions& o,
                               const SceneRegistration& registerScenes, std::ostream& out,
                               std::ostream& err, std::string& scene) {
    eng::SceneRegistry& scenes = s.world.scenes();
    registerScenes(scenes);
    if (o.listScenes) {
        for (const auto& n : scenes.names()) out << n << "\n";
        return kExitOk;
    }
    if (scenes.size() == 0) {
        err << "salon: no scenes are registered\n";
        return kExitScene;
    }
    scene = o.scene.empty() ? *scenes.nameOf(0) : o.scene;
    if (!scenes.indexOf(scene)) {
        err << "salon: unknown scene '" << eng::printable(scene) << "'. Scenes:";
        for (const auto& n : scenes.names()) err << " " << n;
        err << "\n";
        return kExitScene;
    }
    if (!o.dumpScene || o.autoplay) return std::nullopt;
    if (!s.world.loadSceneNow(scene)) {
        err << "salon: scene '" << scene << "' cannot start:\n";
        for (const auto& e : s.world.sceneErrors()) err << "  " << e << "\n";
        return kExitScene;
    }
    eng::layoutCanvases(s.world, Renderer::kReferenceSize);
    out << eng::dumpWorld(s.world);
    return kExitOk;
}

// The platform and the sound: the scene starts with them. Headless runs keep the silent
// recording sound backend, which names the clips the window could not play as the mixer
// would; screen captures come from the display once it is open.
std::optional<int> installPlatform(RunSession& s, const RunOptions& o, const std::string& assetDir,
                                   std::ostream& err) {
    const eng::Vec2 ref = Renderer::kReferenceSize;
    const eng::ScreenSize screen{static_cast<int>(ref.x), static_cast<int>(ref.y)};
    auto captureNow = [&s] {
        return s.display ? toRgb(s.display->captureScreen(s.world)) : eng::RgbImage{};
    };
    auto& services = s.world.system<eng::PlatformServices>();
    services.setOffline(o.offline);
    if (const auto mode = services::consentModeNamed(o.consent))
        services::consent(s.world).setMode(*mode);
    const std::string soundDir = (fs::path(assetDir) / "sounds").string();
    if (o.headless) {
        services.install(nullptr);
        services.headless()->setScreenSize(screen);
        services.headless()->setScreenSource(captureNow);
        if (auto* recording = s.world.system<eng::AudioSystem>().recording())
            recording->setClipCheck(soundFolderCheck(soundDir));
        return std::nullopt;
    }
    auto p = std::make_unique<WindowPlatform>(screen, captureNow);
    // The bot and random input never open a browser or end the run by the game's own exit.
    p->setRecordOnly(o.autoplay || o.monkeySeconds > 0);
    p->setLog([&s](const std::string& line) { s.world.log().write(line); });
    s.windowPlatform = p.get();
    services.install(std::move(p));
    std::string error;
    auto mixer = MixerBackend::open(soundDir, s.world.log(), error);
    if (!mixer) {  // not even silent sound starts
        err << "salon: " << error << "\n";
        return kExitDisplay;
    }
    s.world.system<eng::AudioSystem>().setBackend(std::move(mixer));
    return std::nullopt;
}

// The first scene made ready on a worker while the display opens: the sprite folder is
// listed, the scene built and checked, and the sprites it shows read on every core. (Nothing
// a scene does as it starts touches the display; the world is the worker's until then.)
std::optional<int> openDisplayWithFirstScene(RunSession& s, const RunOptions& o,
                                             const std::string& scene, const std::string& assetDir,
                                             std::ostream& err, bool& noDisplay) {
    // A headless bot run with no screenshot draws nothing: it reads no pixels at all.
    const bool drawsNothing =
        o.headless && o.autoplay && o.shotsDir.empty() && o.screenshot.empty();
    // (Read before the worker starts: the store is the main thread's.)
    const std::string settingsProblem = s.settings.load(eng::prefs(s.world), s.dataDir);
    // (Without threads it is built when asked for, after the display has opened.)
    const auto policy = eng::kWorkerThreads ? std::launch::async : std::launch::deferred;
    auto loading = std::async(policy, [&]() -> StartProblem {
        StartProblem p = loadFirstScene(s.world, s.sprites, scene, assetDir,
                                        Renderer::kReferenceSize, !drawsNothing);
        // What the first frame makes in the heap: the texture of its biggest atlas page (the
        // others take the pixels the pages before them let go), its scratch surfaces' masks
        // and its composition (a window's worth or two).
        if (!o.headless && p.exitCode == kExitOk) {
            std::size_t page = 0;
            for (std::size_t i = 0; i < s.sprites.pages().size(); ++i)
                if (s.sprites.pageSerial(static_cast<int>(i)) != 0)
                    page = std::max(page, static_cast<std::size_t>(s.sprites.pages()[i].width) *
                                              s.sprites.pages()[i].height * 4);
            s.firstFrameMemory = HeapReserve(page + (8u << 20));
        }
        return p;
    });
    // (However this ends, the future waits for the worker: a future of std::async does.)
    DisplayConfig dc;
    dc.headless = o.headless;
    dc.offscreenGl = o.gl;
    dc.width = o.headless ? o.width : 1280;
    dc.height = o.headless ? o.height : 720;
    dc.fullscreen = s.settings.fullscreen;
    dc.present = o.drawWhole || o.present == "swap" ? DisplayConfig::Present::Swap
                 : o.present == "surface"           ? DisplayConfig::Present::Surface
                                                    : DisplayConfig::Present::Auto;
    std::string error;
    s.display = Display::open(dc, s.sprites, s.world.log(), error);
    if (s.display && !o.headless) pinLoadedLibraries();  // the drivers' leaks stay nameable
    const StartProblem loaded = loading.get();
    // (Written once the worker is done, so the log's order is the same every run.)
    if (!settingsProblem.empty()) s.world.log().write(settingsProblem);
    if (loaded.exitCode != kExitOk) {
        err << loaded.message;
        return loaded.exitCode;
    }
    if (!s.display) {
        err << "salon: " << error << "\n";
        noDisplay = true;
        return kExitDisplay;
    }
    return std::nullopt;
}

// The renderer's scratch surfaces and font.
std::optional<int> readyRenderer(RunSession& s, const std::string& assetDir, std::ostream& err) {
    Renderer& renderer = s.display->renderer();
    addScratchDrawer(renderer);
    addRuntimeImageDrawer(renderer);
    const std::string font = (fs::path(assetDir) / "fonts" / "DejaVuSans.ttf").string();
    std::string error;
    if (!renderer.text().setFont(font, error)) {
        err << "salon: missing or corrupt asset: " << error << "\n";
        return kExitAsset;
    }
    s.world.log().write("salon: renderer " + s.display->rendererName() + ", assets " + assetDir);
    return std::nullopt;
}

}  // namespace

std::optional<int> setUpRun(RunSession& s, const RunOptions& o,
                            const SceneRegistration& registerScenes, std::ostream& out,
                            std::ostream& err, bool& noDisplay) {
    if (auto stop = openDataFolder(s, o, err)) return stop;
    installGallery(s.world, o, s.dataDir);
    std::string scene;
    if (auto stop = chooseScene(s, o, registerScenes, out, err, scene)) return stop;
    const std::string assetDir = findAssetDir(o.assetsDir);
    if (!o.shotsDir.empty()) {
        std::error_code ec;
        fs::create_directories(o.shotsDir, ec);
        std::error_code isDir;
        if (!fs::is_directory(o.shotsDir, isDir)) {
            err << "salon: cannot make the shots folder '" << eng::printable(o.shotsDir) << "': "
                << (ec      ? ec
                    : isDir ? isDir
                            : std::make_error_code(std::errc::not_a_directory))
                       .message()
                << "\n";
            return kExitIo;
        }
    }
    if (auto stop = installPlatform(s, o, assetDir, err)) return stop;
    if (auto stop = setUpAds(s.world, o, s.dataDir, assetDir, err)) return stop;
    if (auto stop = openDisplayWithFirstScene(s, o, scene, assetDir, err, noDisplay)) return stop;
    // In a page, a scene waits for its files (natively they are all on disk).
    web::installPackageGate(s.world, s.sprites, (fs::path(assetDir) / "sprites").string());
    return readyRenderer(s, assetDir, err);
}

}  // namespace frontend

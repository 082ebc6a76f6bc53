#include "app/app.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <ostream>

#include "app/autoplay.h"
#include "app/first_scene.h"
#include "app/peer_bench.h"
#include "app/screenshot.h"
#include "app/window_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/debug/world_dump.h"
#include "engine/engine.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas.h"
#include "frontend/display.h"
#include "frontend/draw_system.h"
#include "frontend/events.h"
#include "frontend/mixer_backend.h"
#include "frontend/scratch_drawer.h"
#include "frontend/window_platform.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

int runOnce(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
            std::ostream& err, bool& noDisplay);

}  // namespace

int runSalon(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
             std::ostream& err) {
    bool noDisplay = false;
    const int code = runOnce(o, registerScenes, out, err, noDisplay);
    if (!noDisplay || o.headless || !o.bench.empty()) return code;
    // No display here: show what the game does headless instead, and say where to look.
    RunOptions h = o;
    h.headless = true;
    if (!h.seconds && !h.frames && !o.autoplay) h.seconds = 5.0;
    if (h.shotsDir.empty())
        h.shotsDir =
            (fs::path(o.dataDir.empty() ? defaultDataDir() : o.dataDir) / "shots").string();
    out << "salon: no display, so running headless";
    if (h.frames || h.seconds) out << " for " << (h.frames ? *h.frames / 60.0 : *h.seconds) << " s";
    out << " of game time instead; screenshots go to " << h.shotsDir << "\n";
    bool again = false;
    const int hc = runOnce(h, registerScenes, out, err, again);
    if (hc == kExitOk) out << "salon: screenshots written to " << h.shotsDir << "\n";
    return hc;
}

namespace {

int runOnce(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
            std::ostream& err, bool& noDisplay) {
    tuneHeapForDrawing();
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        err << "salon: cannot start SDL: " << SDL_GetError() << "\n";
        return kExitDisplay;
    }
    struct SdlQuit {
        ~SdlQuit() {
            if (TTF_WasInit()) TTF_Quit();
            SDL_Quit();
        }
    } sdlQuit;
    if (!o.bench.empty()) return runPeerBench(o, out, err);

    // The data folder, the log.
    const std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    std::error_code ec;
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
    if (o.listScenes) {
        for (const auto& n : world.scenes().names()) out << n << "\n";
        return kExitOk;
    }
    if (world.scenes().size() == 0) {
        err << "salon: no scenes are registered\n";
        return kExitScene;
    }
    const std::string scene = o.scene.empty() ? *world.scenes().nameOf(0) : o.scene;
    if (!world.scenes().indexOf(scene)) {
        err << "salon: unknown scene '" << scene << "'. Scenes:";
        for (const auto& n : world.scenes().names()) err << " " << n;
        err << "\n";
        return kExitScene;
    }
    if (o.dumpScene && !o.autoplay) {
        if (!world.loadSceneNow(scene)) {
            err << "salon: scene '" << scene << "' cannot start:\n";
            for (const auto& e : world.sceneErrors()) err << "  " << e << "\n";
            return kExitScene;
        }
        eng::layoutCanvases(world, Renderer::kReferenceSize);
        out << eng::dumpWorld(world);
        return kExitOk;
    }

    const std::string assetDir = findAssetDir(o.assetsDir);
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
    auto captureNow = [&world, &display] {
        return display ? toRgb(display->captureScreen(world)) : eng::RgbImage{};
    };
    WindowPlatform* windowPlatform = nullptr;
    auto& services = world.system<eng::PlatformServices>();
    const std::string soundDir = (fs::path(assetDir) / "sounds").string();
    if (o.headless) {
        services.install(nullptr);
        services.headless()->setScreenSize(screen);
        services.headless()->setScreenSource(captureNow);
        // Silent, but the clips the window could not play are named as it would name them.
        if (auto* recording = world.system<eng::AudioSystem>().recording())
            recording->setClipCheck(soundFolderCheck(soundDir));
    } else {
        auto p = std::make_unique<WindowPlatform>(screen, captureNow);
        windowPlatform = p.get();
        services.install(std::move(p));
        // Sound in the window; headless runs keep the silent recording backend.
        std::string error;
        auto mixer = MixerBackend::open(soundDir, world.log(), error);
        if (!mixer) {
            err << "salon: " << error << "\n";
            return kExitDisplay;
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
    display = Display::open(dc, sprites, world.log(), error);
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
    if (o.autoplay) return runAutoplay(world, *display, o, out, err);

    const long frameLimit = o.frames     ? *o.frames
                            : o.seconds  ? static_cast<long>(std::ceil(*o.seconds * 60.0 - 1e-6))
                            : o.headless ? 300
                                         : -1;
    auto& drawer = world.system<DrawSystem>();
    bool firstFrame = true;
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
        drawer.draw = [&](eng::World& w) {
            display->draw(w);
            noteFirstFrame();
        };
        for (long f = 1; f <= frameLimit && ok && !services.quitRequested(); ++f) {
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
            if (firstFrame) display->draw(world);
            ok = writeShot(renderer.readPixels(), o.screenshot, world.log(), err);
        }
        return ok ? kExitOk : kExitIo;
    }

    // The window: draws when the picture changes, waits for events when nothing does.
    AppListener listener(world, *windowPlatform);
    EventAdapter events(listener);
    bool redraw = true;
    bool drewThisFrame = false;
    std::uint64_t lastDigest = 0;
    int stillFrames = 0;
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
        if (drewThisFrame) {
            const auto spent = std::chrono::steady_clock::now() - prev;
            if (spent < kFrameBudget)
                SDL_Delay(static_cast<Uint32>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(kFrameBudget - spent)
                        .count()));
            drewThisFrame = false;
        }
        if (o.frames && f > *o.frames) break;
        if (o.seconds && world.time().time() >= *o.seconds - 1e-9) break;
        events.setLetterbox(display->windowLetterbox());
        SDL_Event e;
        const bool idle = stillFrames >= 2 || events.inBackground();
        bool have = idle ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        while (have) {
            bool toggle = false;
            events.handle(e, toggle);
            if (toggle) {
                display->setFullscreen(!display->fullscreen());
                settings.fullscreen = display->fullscreen();
                settings.save(dataDir, world.log());
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                redraw = true;
            if (e.type != SDL_WINDOWEVENT && e.type != SDL_QUIT) stillFrames = 0;
            events.setLetterbox(display->windowLetterbox());
            have = SDL_PollEvent(&e) != 0;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto real = std::chrono::duration_cast<std::chrono::microseconds>(now - prev).count();
        prev = now;
        world.frame(static_cast<eng::Ticks>(real) * (eng::kTicksPerSecond / 1000000));
        if (!o.shotsDir.empty() && static_cast<long>(world.time().time()) > shotSecond) {
            shotSecond = static_cast<long>(world.time().time());
            char name[32];
            std::snprintf(name, sizeof name, "shot_%04d.png", ++shotIndex);
            ok = writeShot(display->captureScreen(world), (fs::path(o.shotsDir) / name).string(),
                           world.log(), err);
        }
    }
    if (ok && !o.screenshot.empty())
        ok = writeShot(display->captureScreen(world), o.screenshot, world.log(), err);
    return ok ? kExitOk : kExitIo;
}

}  // namespace

}  // namespace frontend

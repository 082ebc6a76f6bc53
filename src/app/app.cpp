#include "app/app.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <ostream>

#include "app/autoplay.h"
#include "app/headless_loop.h"
#include "app/layout_watch.h"
#include "app/peer_bench.h"
#include "app/run_setup.h"
#include "app/window_loop.h"
#include "frontend/display.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

// One run: set up, then the loop (the bot's, the headless one or the window's); what was set
// up goes down as the run's objects go, the session first and SDL last.
int runOnce(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
            std::ostream& err, bool& noDisplay) {
    tuneHeapForDrawing();
    const SdlRun sdl;
    if (!sdl.started()) {
        err << "salon: cannot start SDL: " << SDL_GetError() << "\n";
        return kExitDisplay;
    }
    if (!o.bench.empty()) return runPeerBench(o, out, err);
    RunSession session(o.seed);
    if (auto stop = setUpRun(session, o, registerScenes, out, err, noDisplay)) return *stop;
    if (o.autoplay) return runAutoplay(session.world, *session.display, o, out, err);
    if (o.headless) return runHeadlessLoop(session, o, err);
    WindowLoop loop(session, o, err);
    if (!o.watchDir.empty()) {
        auto watch = std::make_shared<LayoutWatch>(o.watchDir, registerScenes);
        loop.addFrameHook([watch](eng::World& world) { watch->poll(world); });
    }
    return loop.run();
}

}  // namespace

int runSalon(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
             std::ostream& err) {
    bool noDisplay = false;
    const int code = runOnce(o, registerScenes, out, err, noDisplay);
    if (!noDisplay || o.headless || !o.bench.empty()) return code;
    // No display here: show what the game does headless instead, and say where to look.
    // (A run that found no display had its data folder.)
    const std::optional<std::string> dataDir = dataDirOf(o);
    if (!dataDir) return code;
    RunOptions h = o;
    h.headless = true;
    if (!h.seconds && !h.frames && !o.autoplay) h.seconds = 5.0;
    if (h.shotsDir.empty()) h.shotsDir = (fs::path(*dataDir) / "shots").string();
    out << "salon: no display, so running headless";
    if (h.frames || h.seconds) out << " for " << (h.frames ? *h.frames / 60.0 : *h.seconds) << " s";
    out << " of game time instead; screenshots go to " << h.shotsDir << "\n";
    bool again = false;
    const int hc = runOnce(h, registerScenes, out, err, again);
    if (hc == kExitOk) out << "salon: screenshots written to " << h.shotsDir << "\n";
    return hc;
}

}  // namespace frontend

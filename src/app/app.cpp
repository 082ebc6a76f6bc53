#include "app/app.h"

#include <SDL.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/ad_setup.h"
#include "app/autoplay.h"
#include "app/headless_loop.h"
#include "app/layout_watch.h"
#include "app/monkey/monkey_run.h"
#include "app/peer_bench.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_run.h"
#include "app/run_setup.h"
#include "app/stop_signals.h"
#include "app/window_loop.h"
#include "engine/platform/safe_file.h"
#include "frontend/display.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

int runSession(RunSession& session, const RunOptions& o, const SceneRegistration& registerScenes,
               std::ostream& out, std::ostream& err, bool& noDisplay);
int runLoop(RunSession& session, const RunOptions& o, const SceneRegistration& registerScenes,
            std::ostream& out, std::ostream& err, Recorder* recorder);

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
    // (After SDL started, whose own handlers these replace for the run.)
    std::optional<StopSignals> stopSignals;
    if (o.headless) stopSignals.emplace();
    RunSession session(o.seed);
    const int code = runSession(session, o, registerScenes, out, err, noDisplay);
    // A log that stopped taking lines is an output the run was asked for and did not give.
    if (code == kExitOk && session.world.log().fileFailed()) return kExitIo;
    return code;
}

// What a set-up session runs: nothing more, or its loop (with --record, recorded).
int runSession(RunSession& session, const RunOptions& o, const SceneRegistration& registerScenes,
               std::ostream& out, std::ostream& err, bool& noDisplay) {
    if (auto stop = setUpRun(session, o, registerScenes, out, err, noDisplay)) return *stop;
    const AdFiguresAtEnd adFigures(session.world);
    if (o.recordFile.empty()) return runLoop(session, o, registerScenes, out, err, nullptr);
    Recorder recorder;
    if (!recorder.open(o.recordFile, err)) return kExitIo;
    recorder.start(session.world, headerOf(session, o));
    const int code = runLoop(session, o, registerScenes, out, err, &recorder);
    const bool written = recorder.finish(session.world, err);
    return code == kExitOk && !written ? kExitIo : code;
}

// The loop of a set-up session: a replay, the monkey, the bot, the headless loop or the
// window's.
int runLoop(RunSession& session, const RunOptions& o, const SceneRegistration& registerScenes,
            std::ostream& out, std::ostream& err, Recorder* recorder) {
    if (o.replaying) return runReplay(session, o, out, err);
    if (o.monkeySeconds > 0)
        return o.headless ? runMonkeyHeadless(session, o, out, err)
                          : runMonkeyInWindow(session, o, out, err);
    if (o.autoplay) return runAutoplay(session.world, *session.display, o, out, err);
    if (o.headless) return runHeadlessLoop(session, o, err, nullptr, recorder);
    WindowLoop loop(session, o, err);
    if (recorder) loop.setRecorder(*recorder);
    if (!o.watchDir.empty()) {
        auto watch = std::make_shared<LayoutWatch>(o.watchDir, registerScenes);
        loop.addFrameHook([watch](eng::World& world) { watch->poll(world); });
    }
    return loop.run();
}

}  // namespace

int withOutputChecked(int code, std::ostream& out, std::ostream& err) {
    // A write that failed earlier (output longer than the stream's buffer) left its reason in
    // errno; keep it, as the flush below finds the stream already failed and sets none.
    const bool failedBefore = !out;
    const int before = errno;
    errno = 0;
    out.flush();
    if (out) return code;
    const int e = errno != 0 ? errno : (failedBefore ? before : 0);
    err << "salon: cannot write the standard output";
    if (e != 0) err << ": " << eng::systemReason(e);
    err << "\n";
    return code == kExitOk ? kExitIo : code;
}

int runSalon(const RunOptions& o, const SceneRegistration& registerScenes, std::ostream& out,
             std::ostream& err) {
    if (!o.replayFile.empty() && !o.replaying) {
        RunOptions replay = o;
        if (auto stop = prepareReplay(replay, err)) return withOutputChecked(*stop, out, err);
        bool noDisplay = false;
        return withOutputChecked(runOnce(replay, registerScenes, out, err, noDisplay), out, err);
    }
    bool noDisplay = false;
    const int code = runOnce(o, registerScenes, out, err, noDisplay);
    if (!noDisplay || o.headless || !o.bench.empty()) return withOutputChecked(code, out, err);
    // No display here: show what the game does headless instead, and say where to look.
    // (A run that found no display had its data folder.)
    const std::optional<std::string> dataDir = dataDirOf(o);
    if (!dataDir) return withOutputChecked(code, out, err);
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
    return withOutputChecked(hc, out, err);
}

}  // namespace frontend

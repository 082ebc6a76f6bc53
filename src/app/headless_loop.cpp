/*
 * Runs the game without a window, frame by frame, up to a limit, and draws only the frames that
 * become pictures. Each pass sets whether the world draws, advances it by a fixed step or by what
 * the feed supplies, lets the watch and the feed look at the result, then saves a due picture.
 * Drawing happens inside the world's frame, through a callback that also records the timings. A
 * failed picture, a signal, the feed or, without a feed, a quit request ends the loop early.
 */
#include "app/headless_loop.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>

#include "app/app.h"
#include "app/frame_stats.h"
#include "app/run_setup.h"
#include "app/screenshot.h"
#include "app/shot_writer.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "frontend/draw_system.h"

namespace frontend {

namespace {

long frameLimitOf(const RunOptions& o) {
    if (o.frames) return *o.frames;
    // Rounds up, so part of a frame counts as one: 0.51 s is 30.6 frames and gives 31. The small
    // subtraction keeps rounding noise just above a whole number from adding a frame. --frames
    // wins over this, and neither means 300 frames, 5 seconds.
    if (o.seconds) return static_cast<long>(std::ceil(*o.seconds * 60.0 - 1e-6));
    return 300;
}

}  // namespace

int stoppedBySignal(eng::World& world, int signal, long frames) {
    world.log().write(std::string("salon: stopped by ")
                          .append(signal == SIGINT ? "SIGINT" : "SIGTERM")
                          .append(" after ")
                          .append(std::to_string(frames))
                          .append(" frames"));
    return StopSignals::exitCodeFor(signal);
}

int runHeadlessLoop(RunSession& s, const RunOptions& o, std::ostream& err, HeadlessFeed* feed,
                    FrameWatch* watch) {
    Display& display = *s.display;
    // (The frames drawn for --shots are far apart, but what did not change between them is
    // copied all the same.)
    display.renderer().setComposing(!o.drawWhole);
    std::unique_ptr<FrameStats> stats;
    if (!o.frameStats.empty()) {
        stats = std::make_unique<FrameStats>();
        std::string why;
        if (!stats->open(o.frameStats, why)) {
            err << "salon: " << why << "\n";
            s.world.log().write(why);
            return kExitIo;
        }
    }
    auto& drawer = s.world.system<DrawSystem>();
    drawer.draw = [&](eng::World& w) {
        const DrawStats drawn = display.draw(w);
        s.noteFrameDrawn(o.started);
        if (stats) {
            // presentUs stays 0, as there is no window to present to, so busy time here is build
            // plus draw.
            FrameTimes t;
            t.gameTime = w.time().time();
            t.buildUs = display.lastBuildUs();
            t.drawUs = display.lastDrawUs();
            t.pixels = drawn.pixels;
            t.batches = drawn.batches;
            t.quads = drawn.quads;
            t.cached = drawn.cached;
            stats->drawn(t);
        }
    };
    // The frame's pixels read back and handed to the writer, timed.
    const auto take = [&](ShotWriter& shots, const std::string& path) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool written = shots.write(display.renderer().readPixels(), path);
        if (stats)
            stats->shot(s.world.time().time(),
                        std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - t0)
                            .count());
        return written;
    };
    const auto& services = s.world.system<eng::PlatformServices>();
    const long frameLimit = feed ? feed->frames() : frameLimitOf(o);
    int shotIndex = 0;
    ShotWriter shots(s.world.log(), err);
    bool ok = true;
    bool cut = false;  // the feed ended the run
    // Counts from 1, so after the loop f - 1 frames have been played, however it ended.
    long f = 1;
    // (A fed run plays every frame it has: the recorded run's own end ends it.)
    for (; f <= frameLimit && ok && !cut && (feed || !services.quitRequested()) &&
           !StopSignals::received();
         ++f) {
        // One picture every 60 frames, the first at frame 60: a run of 300 frames gives five.
        const bool shot = !o.shotsDir.empty() && f % 60 == 0;
        s.world.setDrawing(shot || (f == frameLimit && !o.screenshot.empty()));
        if (feed)
            s.world.frame(feed->before(s.world, f));
        else
            s.world.step();
        if (watch) watch->afterFrame(s.world);
        if (feed && !feed->after(s.world, f)) cut = true;
        if (shot) ok = take(shots, shotPath(o.shotsDir, ++shotIndex));
    }
    // The callback holds references to locals of this function, so it must be gone before any
    // return below.
    drawer.draw = nullptr;
    if (const int signal = StopSignals::received()) return stoppedBySignal(s.world, signal, f - 1);
    if (ok && !cut && !o.screenshot.empty()) {
        // A quit request can end the loop before the last frame, the one meant to be drawn, so a
        // picture may still have to be made. It is drawn directly because the callback is already
        // cleared.
        if (!s.frameDrawn()) display.draw(s.world);
        ok = take(shots, o.screenshot);
    }
    // finish() stands first so that it runs even when ok is already false; the other way round, &&
    // would skip it.
    ok = shots.finish() && ok;
    if (stats) {
        std::string summary;
        if (!stats->finish(summary)) {
            err << "salon: cannot write the frame statistics to " << o.frameStats << "\n";
            ok = false;
        }
        s.world.log().write(summary);
    }
    return ok ? kExitOk : kExitIo;
}

}  // namespace frontend

/*
 * Times a fixed scene and reports the cost of its frames. The set-up follows what each part needs:
 * sprites are loaded and packed, the display opens on them, the font is set, and only then is the
 * scene built, since it asks for the font's line height. After the warm-up the loop samples the
 * clock once per pass, and the samples are summed up in the one printed line. A set-up step that
 * fails ends the run with an exit code before any timing.
 */
#include "app/peer_bench.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo_scenes.h"
#include "app/screenshot.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "frontend/display.h"
#include "frontend/draw_system.h"

namespace frontend {
namespace {

// User and system time of the whole process, all its threads together. Only the difference of two
// calls is used.
double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
           ru.ru_stime.tv_usec / 1e6;
}

struct Percentiles {
    double median = 0, p90 = 0, mean = 0, min = 0, max = 0;
};
// Sorts its own copy. Of 600 samples the median is v[300], the upper of the two middle ones, and
// p90 is v[539]: 540.999999 is cut to 540, less 1. No samples give all zeros, which keeps the
// division and front() off an empty vector.
Percentiles percentiles(std::vector<double> v) {
    Percentiles p;
    if (v.empty()) return p;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    double sum = 0;
    for (double x : v) sum += x;
    p.median = v[n / 2];
    p.p90 = v[static_cast<std::size_t>(0.9 * n + 0.999999) - 1];
    p.mean = sum / n;
    p.min = v.front();
    p.max = v.back();
    return p;
}

}  // namespace

int runPeerBench(const RunOptions& o, std::ostream& out, std::ostream& err) {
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
    // Overwritten at every draw, so the batches and quads printed are those of the last frame
    // drawn.
    world.system<DrawSystem>().draw = [&](eng::World& w) { last = display->draw(w); };
    world.setDrawing(true);
    constexpr int kWarm = 60, kMeasured = 600;
    std::vector<double> dt;
    dt.reserve(kMeasured);
    auto prev = std::chrono::steady_clock::now();
    auto start = prev;
    double cpu0 = 0;
    // Passes 0 to 659 step the world; pass 660 only closes the last interval. Passes 61 to 660
    // each store the time since the pass before, which makes 600 samples, and the wall and CPU
    // clocks start at pass 60.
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
        // A quit sets f to 660: this pass still steps, then ++f gives 661 and the loop ends
        // without another sample.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) f = kWarm + kMeasured;
        world.step();
        display->present();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpu0;
    const Percentiles p = percentiles(dt);
    char line[512];
    std::snprintf(line, sizeof line,
                  "RESULT engine=%s frames=%zu median_ms=%.3f p90_ms=%.3f mean_ms=%.3f min_ms=%.3f "
                  "max_ms=%.3f window_wall_s=%.3f window_cpu_s=%.3f batches=%d quads=%d",
                  o.headless ? "salon-headless" : "salon", dt.size(), p.median / 1000, p.p90 / 1000,
                  p.mean / 1000, p.min / 1000, p.max / 1000, wall, cpu, last.batches, last.quads);
    out << line << std::endl;
    // Done after the clocks are read, so the capture does not count in the numbers.
    if (!o.screenshot.empty() &&
        !writeShot(display->capture(world), o.screenshot, world.log(), err))
        return kExitIo;
    return kExitOk;
}

}  // namespace frontend

#include "app/headless_loop.h"

#include <cmath>

#include "app/app.h"
#include "app/run_setup.h"
#include "app/screenshot.h"
#include "engine/platform/platform_services.h"
#include "frontend/draw_system.h"

namespace frontend {

namespace {

long frameLimitOf(const RunOptions& o) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<long>(std::ceil(*o.seconds * 60.0 - 1e-6));
    return 300;
}

}  // namespace

int runHeadlessLoop(RunSession& s, const RunOptions& o, std::ostream& err) {
    Display& display = *s.display;
    auto& drawer = s.world.system<DrawSystem>();
    drawer.draw = [&](eng::World& w) {
        display.draw(w);
        s.noteFrameDrawn(o.started);
    };
    const auto& services = s.world.system<eng::PlatformServices>();
    const long frameLimit = frameLimitOf(o);
    int shotIndex = 0;
    bool ok = true;
    for (long f = 1; f <= frameLimit && ok && !services.quitRequested(); ++f) {
        const bool shot = !o.shotsDir.empty() && f % 60 == 0;
        s.world.setDrawing(shot || (f == frameLimit && !o.screenshot.empty()));
        s.world.step();
        if (shot) {
            ok = writeShot(display.renderer().readPixels(), shotPath(o.shotsDir, ++shotIndex),
                           s.world.log(), err);
        }
    }
    if (ok && !o.screenshot.empty()) {
        if (!s.frameDrawn()) display.draw(s.world);
        ok = writeShot(display.renderer().readPixels(), o.screenshot, s.world.log(), err);
    }
    drawer.draw = nullptr;
    return ok ? kExitOk : kExitIo;
}

}  // namespace frontend

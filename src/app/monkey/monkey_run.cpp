/*
 * Plays the monkey against the world and checks the invariants on what its frames leave. Headless,
 * the loop here sets the order: input, world step, state trail, check. In a window the window loop
 * owns the frames, so one hook does both halves, checking what the last frame left before it
 * queues input for the next. A breach gives its own line and exit code; a run that ends normally
 * gives the closing line.
 */
#include "app/monkey/monkey_run.h"

#include <SDL.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "app/app.h"
#include "app/headless_loop.h"
#include "app/monkey/invariants.h"
#include "app/monkey/monkey.h"
#include "app/run_setup.h"
#include "app/state_trail.h"
#include "app/stop_signals.h"
#include "app/window_loop.h"
#include "engine/core/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform_services.h"
#include "frontend/window_platform.h"

namespace frontend {

namespace {

std::string breachLine(const eng::World& world, const RunOptions& o, long frame,
                       const std::string& what) {
    return std::string("salon: monkey: breach at frame ")
        .append(std::to_string(frame))
        .append(" of seed ")
        .append(std::to_string(o.seed))
        .append(" in scene \"")
        .append(world.activeSceneName())
        .append("\": ")
        .append(what);
}

// Game time is cut to whole seconds: 59.98 is shown as 59.
std::string closingLine(const eng::World& world, const RunOptions& o, long frames,
                        const Monkey& monkey) {
    return std::string("salon: monkey: seed ")
        .append(std::to_string(o.seed))
        .append(", ")
        .append(std::to_string(frames))
        .append(" frames, ")
        .append(std::to_string(static_cast<long>(world.time().time())))
        .append(" s of game time, no breach (")
        .append(monkey.tally())
        .append(")");
}

int breach(eng::World& world, const RunOptions& o, long frame, const std::string& what,
           std::ostream& err) {
    const std::string line = breachLine(world, o, frame, what);
    world.log().write(line);
    err << line << "\n";
    return kExitBreach;
}

}  // namespace

int runMonkeyHeadless(RunSession& s, const RunOptions& o, std::ostream& out, std::ostream& err) {
    eng::World& world = s.world;
    auto& services = world.system<eng::PlatformServices>();
    MonkeyOutlets outlets;
    outlets.back = [&world] { world.log().write("app: back"); };
    outlets.appState = [&services](bool background) {
        if (auto* h = services.headless()) {
            if (background)
                h->sendToBackground();
            else
                h->bringToForeground();
        }
    };
    // outlets.fullscreen stays empty here, so when the monkey draws full screen it queues nothing.
    Monkey monkey(world, o.seed, std::move(outlets));
    Invariants invariants;
    StateTrail trail;
    if (!trail.open(o.hashesFile, err)) return kExitIo;
    // At 60 frames a second, 2 s is 120 frames, and 2.01 s gives 120.6, rounded up to 121. Taking
    // off 1e-6 keeps rounding noise just above a whole number from adding a frame.
    const long frames = static_cast<long>(std::ceil(o.monkeySeconds * 60.0 - 1e-6));
    long f = 1;
    for (; f <= frames && !services.quitRequested() && !StopSignals::received(); ++f) {
        monkey.beforeFrame();
        world.step();
        trail.after(world, f);
        if (auto what = invariants.afterFrame(world)) {
            // The result of closing is not looked at: the breach decides the exit code.
            trail.close(err);
            return breach(world, o, f, *what, err);
        }
    }
    if (!trail.close(err)) return kExitIo;
    // f is the frame that would come next, so f - 1 were played.
    if (const int signal = StopSignals::received()) return stoppedBySignal(world, signal, f - 1);
    const std::string line = closingLine(world, o, f - 1, monkey);
    world.log().write(line);
    out << line << "\n";
    return kExitOk;
}

int runMonkeyInWindow(RunSession& s, const RunOptions& o, std::ostream& out, std::ostream& err) {
    eng::World& world = s.world;
    MonkeyOutlets outlets;
    // The keys go through the window's own event queue, as a player's would.
    const auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        // SDL copies the event into its queue, so the same one can be changed and pushed again as
        // the release.
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    };
    outlets.back = [key] { key(SDLK_AC_BACK); };
    outlets.fullscreen = [key] { key(SDLK_F11); };
    WindowPlatform* platform = s.windowPlatform;
    outlets.appState = [platform](bool background) {
        if (platform)
            platform->appState(background ? eng::AppState::Background : eng::AppState::Foreground);
    };
    Monkey monkey(world, o.seed, std::move(outlets));
    Invariants invariants;
    std::optional<std::string> found;
    long frame = 0;
    long breachFrame = 0;
    WindowLoop loop(s, o, err);
    loop.addFrameHook([&](eng::World& w) {
        // Should the hook be called again after quit, the first breach is kept and no more input
        // is queued.
        if (found) return;
        // The first call has no earlier frame to check. After that, frame is the number of the one
        // before this call, so a breach found in the fourth call belongs to frame 3.
        if (frame > 0) {
            if (auto what = invariants.afterFrame(w)) {
                found = std::move(what);
                breachFrame = frame;
                eng::platform(w).quit();
                return;
            }
        }
        monkey.beforeFrame();
        ++frame;
    });
    const int code = loop.run();
    // Looked at before the loop's code, so a breach is reported whatever that code is.
    if (found) return breach(world, o, breachFrame, *found, err);
    if (code != kExitOk) return code;
    const std::string line = closingLine(world, o, frame, monkey);
    world.log().write(line);
    out << line << "\n";
    return kExitOk;
}

}  // namespace frontend

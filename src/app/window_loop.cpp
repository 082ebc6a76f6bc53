#include "app/window_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/app.h"
#include "app/replay/recorder.h"
#include "app/run_setup.h"
#include "app/screenshot.h"
#include "app/web/browser_turn.h"
#include "app/web/scene_packages.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "frontend/draw_system.h"
#include "frontend/fullscreen_support.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

// Where vsync does not pace the loop (no compositor, a virtual display), frames are held to
// about 60 a second.
constexpr auto kFrameBudget = std::chrono::microseconds(16'500);
// While nobody touches the game, what moves is a hint, a sparkle, a customer's blink: drawn
// 30 times a second it looks the same, for half the work.
constexpr auto kIdleFrameBudget = std::chrono::microseconds(33'000);
constexpr auto kIdleAfter = std::chrono::milliseconds(1000);
// How long a window manager may take to carry out a switch of full screen: every frame is
// drawn afresh until then.
constexpr auto kSettleTime = std::chrono::milliseconds(1000);

}  // namespace

WindowLoop::WindowLoop(RunSession& session, const RunOptions& options, std::ostream& err)
    : s_(session),
      o_(options),
      err_(err),
      listener_(session.world, *session.windowPlatform),
      events_(listener_),
      shots_(session.world.log(), err) {
    if (!o_.frameStats.empty()) {
        stats_ = std::make_unique<FrameStats>();
        std::string why;
        if (!stats_->open(o_.frameStats, why)) {
            err_ << "salon: " << why << "\n";
            s_.world.log().write(why);
            stats_.reset();
            statsFailed_ = true;
        }
    }
    s_.world.system<DrawSystem>().draw = [this](eng::World& w) { drawIfChanged(w); };
    s_.display->renderer().setComposing(!o_.drawWhole);
}

WindowLoop::~WindowLoop() {
    s_.world.system<DrawSystem>().draw = nullptr;
}

void WindowLoop::setRecorder(Recorder& recorder) {
    recorder_ = &recorder;
    recording_ = std::make_unique<RecordingListener>(listener_, recorder);
    events_.setListener(*recording_);
}

int WindowLoop::run() {
    const auto& services = s_.world.system<eng::PlatformServices>();
    s_.world.setDrawing(true);
    if (o_.speed) {
        char line[120];
        std::snprintf(line, sizeof line,
                      "salon: the window plays at %g times the game's pace, in fixed steps",
                      *o_.speed);
        s_.world.log().write(line);
    }
    s_.firstFrameMemory.release();  // for what the first frame takes
    last_ = Clock::now();
    nextTurn_ = last_;
    bool ok = !statsFailed_;
    long f = 1;
    for (; !listener_.quit && !services.quitRequested() && ok; ++f) {
        holdToFrameBudget();
        if (timeIsUp(f)) break;
        handleEvents();
        for (const FrameHook& hook : hooks_) hook(s_.world);
        advance();
        if (!shotsPrepared_ && drewThisFrame_) prepareShots();
        ok = shotIfDue();
    }
    if (ok && !o_.screenshot.empty()) ok = takeShot(o_.screenshot);
    ok = shots_.finish() && ok;
    if (stats_) {
        std::string summary;
        if (!stats_->finish(summary)) {
            err_ << "salon: cannot write the frame statistics to " << o_.frameStats << "\n";
            ok = false;
        }
        s_.world.log().write(summary);
    }
    char line[120];
    std::snprintf(line, sizeof line,
                  "salon: the window closes after %.2f s of game time (%ld frames)",
                  s_.world.time().time(), f - 1);
    s_.world.log().write(line);
    return ok ? kExitOk : kExitIo;
}

void WindowLoop::drawIfChanged(eng::World& w) {
    const auto t0 = Clock::now();
    const std::uint64_t d = s_.display->renderer().digest(w);
    if (!redraw_ && d == lastDigest_) {
        ++stillFrames_;
        if (stats_) stats_->undrawn();
        return;
    }
    const auto t1 = Clock::now();
    stillFrames_ = 0;
    lastDigest_ = d;
    redraw_ = false;
    const DrawStats drawn = s_.display->draw(w);
    const auto t2 = Clock::now();
    s_.display->present();
    if (stats_) {
        const auto us = [](Clock::duration d) {
            return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
        };
        FrameTimes t;
        t.gameTime = w.time().time();
        t.buildUs = us(t1 - t0) + s_.display->lastBuildUs();
        t.drawUs = s_.display->lastDrawUs();
        t.presentUs = us(Clock::now() - t2);
        t.pixels = drawn.pixels;
        t.batches = drawn.batches;
        t.quads = drawn.quads;
        t.cached = drawn.cached;
        stats_->drawn(t);
    }
    s_.noteFrameDrawn(o_.started);
    drewThisFrame_ = true;
}

void WindowLoop::holdToFrameBudget() {
    if constexpr (web::kInBrowser) {  // the browser paces the turns
        web::waitForAnimationFrame();
        web::takePageRequests(s_.world);
        return;
    }
    if (o_.speed) {
        // A steady 60 turns a second, drawn or not, so that the game's pace is N times its
        // own; a loop that fell far behind (a stall) does not race to catch up.
        nextTurn_ += kFrameBudget;
        const auto now = Clock::now();
        if (nextTurn_ > now)
            SDL_Delay(static_cast<Uint32>(
                std::chrono::duration_cast<std::chrono::milliseconds>(nextTurn_ - now).count()));
        else if (now - nextTurn_ > 30 * kFrameBudget)
            nextTurn_ = now;
        return;
    }
    if (!drewThisFrame_) return;
    drewThisFrame_ = false;
    const auto now = Clock::now();
    const bool idle = !o_.drawWhole && now - lastInput_ >= kIdleAfter && now >= settleUntil_;
    const auto budget = idle ? kIdleFrameBudget : kFrameBudget;
    const auto spent = now - last_;
    if (spent < budget)
        SDL_Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
}

bool WindowLoop::timeIsUp(long frame) const {
    if (o_.frames && frame > *o_.frames) return true;
    return o_.seconds && s_.world.time().time() >= *o_.seconds - 1e-9;
}

void WindowLoop::handleEvents() {
    if (Clock::now() < settleUntil_) {
        // A switch of full screen is carried out by the window manager in its own time: until
        // it has surely settled, every frame is drawn for the window as it is then.
        s_.display->windowChanged();
        redraw_ = true;
    }
    events_.setFullscreen(s_.display->fullscreen());
    events_.setLetterbox(s_.display->windowLetterbox());
    SDL_Event e;
    // (At a set pace the loop never waits for events: the game goes on at its pace.)
    // (In a browser the wait is for the next animation frame, never for an event.)
    const bool idle =
        !web::kInBrowser && !o_.speed && (stillFrames_ >= 2 || events_.inBackground());
    bool have = idle ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        handleEvent(e);
        events_.setFullscreen(s_.display->fullscreen());
        events_.setLetterbox(s_.display->windowLetterbox());
        have = SDL_PollEvent(&e) != 0;
    }
}

void WindowLoop::handleEvent(const SDL_Event& e) {
    bool toggle = false;
    events_.handle(e, toggle);
    if (toggle) switchFullscreen();
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                s_.display->windowChanged();
                redraw_ = true;
                break;
            default:
                break;
        }
    }
    if (e.type != SDL_WINDOWEVENT && e.type != SDL_QUIT) {
        stillFrames_ = 0;
        lastInput_ = Clock::now();
    }
}

void WindowLoop::switchFullscreen() {
    Display& display = *s_.display;
    const bool on = !display.fullscreen();
    if (on && !canFullscreen(display.window())) {
        s_.world.log().write(
            "window: full screen needs a window manager that offers it, and there is none: the "
            "game stays in its window");
        return;
    }
    if (!display.setFullscreen(on)) {
        s_.world.log().write(std::string("window: cannot switch full screen ")
                                 .append(on ? "on: " : "off: ")
                                 .append(SDL_GetError()));
        return;
    }
    s_.world.log().write(on ? "window: full screen" : "window: full screen off");
    if (recorder_) {
        RecordedEvent e;
        e.kind = RecordedEvent::Kind::Fullscreen;
        e.on = on;
        recorder_->note(e);
    }
    settleUntil_ = Clock::now() + kSettleTime;
    redraw_ = true;
    s_.settings.fullscreen = on;
    s_.settings.save(eng::prefs(s_.world));
}

void WindowLoop::advance() {
    if (o_.speed) {
        advanceAtPace(*o_.speed);
        return;
    }
    const auto now = Clock::now();
    const auto real = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    last_ = now;
    s_.world.frame(static_cast<eng::Ticks>(real) * (eng::kTicksPerSecond / 1000000));
    if (recorder_) recorder_->afterFrame(s_.world);
}

void WindowLoop::advanceAtPace(double speed) {
    stepCredit_ += speed;
    long steps = static_cast<long>(std::floor(stepCredit_));
    stepCredit_ -= static_cast<double>(steps);
    if (o_.seconds) {  // no step past the time asked for
        const double left = *o_.seconds - s_.world.time().time();
        steps = std::min(steps, static_cast<long>(std::ceil(left * 60.0 - 1e-6)));
    }
    // Only the last step of the turn is drawn (when its picture changed).
    for (long i = 0; i < steps; ++i) {
        s_.world.setDrawing(i + 1 == steps);
        s_.world.step();
        if (recorder_) recorder_->afterFrame(s_.world);
    }
    s_.world.setDrawing(true);
}

void WindowLoop::prepareShots() {
    shotsPrepared_ = true;
    if (o_.shotsDir.empty() && o_.screenshot.empty()) return;
    s_.display->prepareCapture(s_.world);
}

bool WindowLoop::shotIfDue() {
    if (o_.shotsDir.empty()) return true;
    const long second = static_cast<long>(s_.world.time().time());
    if (second <= shotSecond_) return true;
    shotSecond_ = second;
    return takeShot(shotPath(o_.shotsDir, ++shotIndex_));
}

bool WindowLoop::takeShot(const std::string& path) {
    const auto t0 = Clock::now();
    const bool ok = shots_.write(s_.display->captureScreen(s_.world), path);
    if (stats_)
        stats_->shot(
            s_.world.time().time(),
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
    return ok;
}

}  // namespace frontend

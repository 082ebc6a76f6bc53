#include "app/window_loop.h"

#include <cstdio>
#include <filesystem>

#include "app/app.h"
#include "app/run_setup.h"
#include "app/screenshot.h"
#include "engine/platform/platform_services.h"
#include "frontend/draw_system.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

// Where vsync does not pace the loop (no compositor, a virtual display), frames are held to
// about 60 a second.
constexpr auto kFrameBudget = std::chrono::microseconds(16'500);

}  // namespace

WindowLoop::WindowLoop(RunSession& session, const RunOptions& options, std::ostream& err)
    : s_(session),
      o_(options),
      err_(err),
      listener_(session.world, *session.windowPlatform),
      events_(listener_) {
    s_.world.system<DrawSystem>().draw = [this](eng::World& w) { drawIfChanged(w); };
}

WindowLoop::~WindowLoop() {
    s_.world.system<DrawSystem>().draw = nullptr;
}

int WindowLoop::run() {
    const auto& services = s_.world.system<eng::PlatformServices>();
    s_.world.setDrawing(true);
    last_ = Clock::now();
    bool ok = true;
    for (long f = 1; !listener_.quit && !services.quitRequested() && ok; ++f) {
        holdToFrameBudget();
        if (timeIsUp(f)) break;
        handleEvents();
        for (const FrameHook& hook : hooks_) hook(s_.world);
        advance();
        ok = shotIfDue();
    }
    if (ok && !o_.screenshot.empty())
        ok = writeShot(s_.display->captureScreen(s_.world), o_.screenshot, s_.world.log(), err_);
    return ok ? kExitOk : kExitIo;
}

void WindowLoop::drawIfChanged(eng::World& w) {
    const std::uint64_t d = s_.display->renderer().digest(w);
    if (!redraw_ && d == lastDigest_) {
        ++stillFrames_;
        return;
    }
    stillFrames_ = 0;
    lastDigest_ = d;
    redraw_ = false;
    s_.display->draw(w);
    s_.display->present();
    s_.noteFrameDrawn(o_.started);
    drewThisFrame_ = true;
}

void WindowLoop::holdToFrameBudget() {
    if (!drewThisFrame_) return;
    drewThisFrame_ = false;
    const auto spent = Clock::now() - last_;
    if (spent < kFrameBudget)
        SDL_Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(kFrameBudget - spent).count()));
}

bool WindowLoop::timeIsUp(long frame) const {
    if (o_.frames && frame > *o_.frames) return true;
    return o_.seconds && s_.world.time().time() >= *o_.seconds - 1e-9;
}

void WindowLoop::handleEvents() {
    events_.setLetterbox(s_.display->windowLetterbox());
    SDL_Event e;
    const bool idle = stillFrames_ >= 2 || events_.inBackground();
    bool have = idle ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        handleEvent(e);
        events_.setLetterbox(s_.display->windowLetterbox());
        have = SDL_PollEvent(&e) != 0;
    }
}

void WindowLoop::handleEvent(const SDL_Event& e) {
    bool toggle = false;
    events_.handle(e, toggle);
    if (toggle) {
        Display& display = *s_.display;
        display.setFullscreen(!display.fullscreen());
        s_.settings.fullscreen = display.fullscreen();
        s_.settings.save(s_.dataDir, s_.world.log());
    }
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        redraw_ = true;
    if (e.type != SDL_WINDOWEVENT && e.type != SDL_QUIT) stillFrames_ = 0;
}

void WindowLoop::advance() {
    const auto now = Clock::now();
    const auto real = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    last_ = now;
    s_.world.frame(static_cast<eng::Ticks>(real) * (eng::kTicksPerSecond / 1000000));
}

bool WindowLoop::shotIfDue() {
    if (o_.shotsDir.empty()) return true;
    const long second = static_cast<long>(s_.world.time().time());
    if (second <= shotSecond_) return true;
    shotSecond_ = second;
    return writeShot(s_.display->captureScreen(s_.world), shotPath(o_.shotsDir, ++shotIndex_),
                     s_.world.log(), err_);
}

}  // namespace frontend

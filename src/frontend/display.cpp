#include "frontend/display.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace frontend {

void tuneHeapForDrawing() {
#ifdef __EMSCRIPTEN__
    // A page's heap is Emscripten's own, grown as needed: glibc's tuning has no meaning there,
    // and the blocks below would make the page take 240 MB at once.
    return;
#else
    // Every thread shares one heap: with arenas of their own, what the sprite decoders free
    // would stay resident beside the textures made from it, never used again.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    // Textures of a software driver (16 MB for an atlas page) come from the heap too, so
    // that memory freed is used again instead of mapped afresh...
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // ...and the heap is grown once, up front. (Nothing is touched here: it costs no memory
    // until used. Huge pages would fault it in faster, but a huge page stays resident whole
    // for one byte of it in use.)
    constexpr std::size_t kBlock = 30u << 20, kBlocks = 8;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i)
        if (void* b = std::malloc(kBlock)) blocks.push_back(b);
    for (void* b : blocks) std::free(b);
#endif
}

HeapReserve::HeapReserve(std::size_t bytes) {
#ifdef __EMSCRIPTEN__
    (void)bytes;  // the page's heap is Emscripten's own
#else
    // In blocks the heap serves (below the mmap threshold above), each big enough for an
    // atlas page: blocks of one reserve need not lie side by side.
    constexpr std::size_t kBlock = 30u << 20, kPage = 4096;
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t n = std::min(left, kBlock);
        auto* b = static_cast<unsigned char*>(std::malloc(n));
        if (!b) break;
        left -= n;
        for (std::size_t i = 0; i < n; i += kPage) static_cast<volatile unsigned char*>(b)[i] = 0;
        blocks_.emplace_back(b);
    }
#endif
}

std::unique_ptr<Display> Display::open(const DisplayConfig& config, SpriteRegistry& sprites,
                                       eng::Log& log, std::string& error) {
    std::unique_ptr<Display> d(new Display());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    d->headless_ = config.headless;
    if (config.headless && config.offscreenGl) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            d->videoStarted_ = true;
            d->window_.reset(SDL_CreateWindow(config.title.c_str(), 0, 0, config.width,
                                              config.height, SDL_WINDOW_OPENGL));
            if (d->window_)
                d->sdl_.reset(SDL_CreateRenderer(d->window_.get(), -1, SDL_RENDERER_ACCELERATED));
        }
        if (d->sdl_) {
            d->renderer_ = std::make_unique<Renderer>(d->sdl_.get(), sprites, log);
            return d;
        }
        log.write(std::string("display: no offscreen OpenGL (") + SDL_GetError() +
                  "), drawing with the software renderer");
        d->window_.reset();
        if (d->videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        d->videoStarted_ = false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    if (config.headless) {
        d->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                         SDL_PIXELFORMAT_ARGB8888));
        if (!d->surface_) {
            error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
            return nullptr;
        }
        d->sdl_.reset(SDL_CreateSoftwareRenderer(d->surface_.get()));
        if (!d->sdl_) {
            error = std::string("cannot make the software renderer: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming the driver switches batching off unless asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, config.vsync ? "1" : "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open the display: ") + SDL_GetError();
            return nullptr;
        }
        d->videoStarted_ = true;
        // With no display, SDL falls back to drivers that show nothing; unless asked for by
        // name (SDL_VIDEODRIVER), that is no window.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const std::string name = driver ? driver : "";
        if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && *asked)) {
            error =
                "no display to open a window on (SDL found only its '" + name + "' video driver)";
            return nullptr;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        d->window_.reset(SDL_CreateWindow(config.title.c_str(), config.windowX, config.windowY,
                                          config.width, config.height, flags));
        if (!d->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        d->fullscreen_ = config.fullscreen;
        d->windowedW_ = config.width;
        d->windowedH_ = config.height;
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        d->sdl_.reset(SDL_CreateRenderer(d->window_.get(), -1, rflags));
        if (!d->sdl_) {
            // No OpenGL: any renderer SDL has, software last.
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
            d->sdl_.reset(SDL_CreateRenderer(d->window_.get(), -1, 0));
        }
        if (!d->sdl_) {
            error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
            return nullptr;
        }
    }
    d->renderer_ = std::make_unique<Renderer>(d->sdl_.get(), sprites, log);
    d->log_ = &log;
    if (d->window_) d->chooseHowToPresent(config.present);
    return d;
}

void Display::chooseHowToPresent(DisplayConfig::Present how) {
    if (how == DisplayConfig::Present::Swap || rendererName() != "opengl") return;
    const std::string gl = currentGlRenderer();
    if (how == DisplayConfig::Present::Auto && !isSoftwareRasterizer(gl)) return;
    std::string why;
    surfacePresent_ = WindowSurfacePresenter::open(window_.get(), why);
    if (!surfacePresent_) {
        log_->write("display: OpenGL (" + gl +
                    ") presents every frame whole: the window has no surface of its own (" + why +
                    ")");
        return;
    }
    renderer_->setCopyToOutput(false);
    log_->write("display: OpenGL (" + gl +
                ") draws; only what changed goes to the window, through its own surface");
}

void Display::windowChanged() {
    outputStale_ = window_ != nullptr;
    if (surfacePresent_) surfacePresent_->invalidate();
}

Display::~Display() {
    surfacePresent_.reset();
    target_.reset();
    renderer_.reset();
    sdl_.reset();
    window_.reset();
    surface_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Display::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_.get(), &info) != 0) return "?";
    return info.name;
}

DrawStats Display::draw(eng::World& world) {
    if (outputStale_ && !SDL_GetRenderTarget(sdl_.get())) {
        // A viewport unlike the last, then the whole output again: SDL sets nothing it
        // believes is set already, and setting the viewport is what makes the driver look
        // at the window's size afresh.
        const SDL_Rect dot{0, 0, 1, 1};
        SDL_RenderSetViewport(sdl_.get(), &dot);
        SDL_RenderSetViewport(sdl_.get(), nullptr);
        outputStale_ = false;
    }
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    eng::layoutCanvases(world, renderer_->referenceSize());
    renderer_->stream(world);
    const auto t1 = Clock::now();
    const DrawStats stats = renderer_->draw();
    const auto t2 = Clock::now();
    buildUs_ = std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count();
    drawUs_ = std::chrono::duration_cast<std::chrono::microseconds>(t2 - t1).count();
    return stats;
}

void Display::present() {
    if (!window_) return;
    if (surfacePresent_) {
        std::string why;
        switch (surfacePresent_->present(*renderer_, why)) {
            case WindowSurfacePresenter::Result::Sent:
                return;
            case WindowSurfacePresenter::Result::NotNow:
                break;
            case WindowSurfacePresenter::Result::Failed:
                log_->write("display: " + why + "; every frame is presented whole from now on");
                surfacePresent_.reset();
                renderer_->setCopyToOutput(true);
                break;
        }
        // This frame by the swap (and the next one sent through the surface whole).
        renderer_->copyFrameToOutput();
    }
    SDL_RenderPresent(sdl_.get());
}

Image Display::capture(eng::World& world) {
    if (window_) draw(world);
    return renderer_->readPixels();
}

Image Display::captureScreen(eng::World& world) {
    const int w = static_cast<int>(renderer_->referenceSize().x);
    const int h = static_cast<int>(renderer_->referenceSize().y);
    if (renderer_->composing() && !SDL_GetRenderTarget(sdl_.get())) {
        // Only what changed since the last capture is drawn again.
        eng::layoutCanvases(world, renderer_->referenceSize());
        renderer_->stream(world);
        if (const auto stats = renderer_->drawCapture(w, h)) {
            captureStats_ = *stats;
            Image img = renderer_->readCapture();
            if (!img.empty()) return img;
        }
    }
    captureStats_ = {};
    if (!target_ || [&] {
            int tw = 0, th = 0;
            SDL_QueryTexture(target_.get(), nullptr, nullptr, &tw, &th);
            return tw != w || th != h;
        }())
        target_.reset(SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target_ || SDL_SetRenderTarget(sdl_.get(), target_.get()) != 0) {
        draw(world);
        return renderer_->readPixels();
    }
    draw(world);
    Image img = renderer_->readPixels();
    SDL_SetRenderTarget(sdl_.get(), nullptr);
    return img;
}

void Display::prepareCapture(eng::World& world) {
    if (!renderer_->composing() || SDL_GetRenderTarget(sdl_.get())) return;
    eng::layoutCanvases(world, renderer_->referenceSize());
    renderer_->stream(world);
    const eng::Vec2 size = renderer_->referenceSize();
    if (renderer_->drawCapture(static_cast<int>(size.x), static_cast<int>(size.y)))
        captureStats_ = {};
}

Letterbox Display::windowLetterbox() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_.get(), &w, &h);
    else if (surface_) {
        w = surface_->w;
        h = surface_->h;
    }
    return Letterbox::fit(renderer_->referenceSize(), w, h);
}

bool Display::setFullscreen(bool on) {
    if (!window_) return false;
    if (on == fullscreen_) return true;
    if (on) SDL_GetWindowSize(window_.get(), &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    fullscreen_ = on;
    // SDL takes the window for the size it asked for; where nothing carries the switch out
    // (no window manager) the window kept its size, and asking for it again makes the two
    // agree. (A window manager has restored that size already: then this changes nothing.)
    if (!on && windowedW_ > 0 && windowedH_ > 0)
        SDL_SetWindowSize(window_.get(), windowedW_, windowedH_);
    windowChanged();
    return true;
}

}  // namespace frontend

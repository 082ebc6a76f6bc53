/*
 * Copies the changed parts of the renderer's frame into the window's SDL surface and has SDL send
 * those rectangles. A presenter comes from open, then present fetches the surface, picks the
 * rectangles, fills them and sends them. The flag whole_ links one call to the next: it starts
 * true, is set wherever a frame fails to reach the window, and is cleared only after a successful
 * send. Two free functions name the current OpenGL renderer and tell whether it draws on the CPU.
 */
#include "frontend/window_surface.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <vector>

#include "frontend/renderer.h"

namespace frontend {

std::unique_ptr<WindowSurfacePresenter> WindowSurfacePresenter::open(SDL_Window* window,
                                                                     std::string& error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!window || !SDL_GetWindowSurface(window)) {
        error = window ? SDL_GetError() : "no window";
        return nullptr;
    }
    return std::unique_ptr<WindowSurfacePresenter>(new WindowSurfacePresenter(window));
}

WindowSurfacePresenter::Result WindowSurfacePresenter::present(const Renderer& renderer,
                                                               std::string& error) {
    // Fetched again for each frame, because SDL invalidates the old surface when the window is
    // resized.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
        error = SDL_GetError();
        whole_ = true;
        return Result::Failed;
    }
    int w = 0, h = 0;
    renderer.outputSize(w, h);
    // This frame's changes are skipped here, so whole_ must be set or they would be missing from
    // the next partial send.
    if (s->w != w || s->h != h || w <= 0 || h <= 0) {
        whole_ = true;
        return Result::NotNow;
    }
    // (A new surface holds nothing yet.)
    if (s != surface_ || w != w_ || h != h_) whole_ = true;
    surface_ = s;
    w_ = w;
    h_ = h;
    const Renderer::FrameChange& change = renderer.lastChange();
    std::vector<PixelRect> rects;
    if (whole_ || change.whole)
        rects.push_back({0, 0, w, h});
    else
        for (const PixelRect& r : change.regions)
            if (const PixelRect c = r.intersected({0, 0, w, h}); !c.empty()) rects.push_back(c);
    if (rects.empty()) return Result::Sent;  // the window shows the frame already
    const int bpp = s->format->BytesPerPixel;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    std::vector<SDL_Rect> sdlRects;
    for (const PixelRect& r : rects) {
        // The pitch is the byte length of a row and may exceed w * bpp. With 4 bytes a pixel and a
        // pitch of 2560, x0 = 10 and y0 = 2 give 5120 + 40 = byte 5160.
        Uint8* at = pixels + static_cast<std::ptrdiff_t>(r.y0) * s->pitch +
                    static_cast<std::ptrdiff_t>(r.x0) * bpp;
        if (!renderer.readFrame(r, s->format->format, at, s->pitch)) {
            error = std::string("cannot read the frame back: ").append(SDL_GetError());
            // Earlier rectangles may already be in the surface though nothing was sent, so the
            // next call starts over with the whole frame.
            whole_ = true;
            return Result::Failed;
        }
        sdlRects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
    if (SDL_UpdateWindowSurfaceRects(window_, sdlRects.data(), static_cast<int>(sdlRects.size())) !=
        0) {
        error = std::string("cannot send the frame to the window: ").append(SDL_GetError());
        whole_ = true;
        return Result::Failed;
    }
    whole_ = false;
    return Result::Sent;
}

bool isSoftwareRasterizer(std::string_view glRenderer) {
    // Lower-casing lets "GDI Generic" match "gdi generic"; the substring search allows for extra
    // text around the name.
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> kNames{"llvmpipe", "softpipe", "swrast",
                                                     "software rasterizer", "gdi generic"};
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](std::string_view n) { return lower.find(n) != std::string::npos; });
}

std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return "";
    const unsigned char* s = get(kGlRenderer);
    // A null result becomes "", since a std::string must not be built from a null pointer.
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace frontend

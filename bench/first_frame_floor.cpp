// The floor under the game's start-up: a bare SDL program that opens the same window with
// the same renderer, uploads one small picture and presents one frame with it, then prints
// how long that took from its start. Run it on the same display as `salon` to see how much of
// the game's "first frame drawn" is the platform's own:
//
//   DISPLAY=:N build/release/first_frame_floor
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "first_frame_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "first_frame_floor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_RenderClear(renderer);
    const SDL_Rect where{100, 100, 640, 360};
    SDL_RenderCopy(renderer, picture, nullptr, &where);
    SDL_RenderPresent(renderer);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("first_frame_floor: first frame drawn %.1f ms after start\n", ms);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

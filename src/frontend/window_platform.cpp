#include "frontend/window_platform.h"

#include <SDL.h>

#include <string>

namespace frontend {

void WindowPlatform::openUrl(std::string_view url) {
    const std::string u(url);
    SDL_OpenURL(u.c_str());
}

void WindowPlatform::setSleepTimeout(int seconds) {
    sleep_ = seconds;
    if (seconds == eng::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace frontend

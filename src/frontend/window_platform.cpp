/*
 * Opens or merely records web links, and switches the screen saver to suit the sleep timeout.
 */
#include "frontend/window_platform.h"

#include <SDL.h>

#include <string>

namespace frontend {

void WindowPlatform::openUrl(std::string_view url) {
    if (recordOnly_) {
        recordedLinks_.emplace_back(url);
        return;
    }
    std::string why;
    if (!opener_.open(url, &why) && log_) log_("window: the link is not opened: " + why);
}

void WindowPlatform::setSleepTimeout(int seconds) {
    // Kept as given for sleepTimeout(); SDL itself is only told on or off.
    sleep_ = seconds;
    if (seconds == eng::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace frontend

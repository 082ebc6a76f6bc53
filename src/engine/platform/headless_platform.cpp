/*
 * Answers platform calls from values set beforehand and hands queued app-state changes over once.
 */
#include "engine/platform/headless_platform.h"

namespace eng {

ScreenRect HeadlessPlatform::safeArea() const {
    if (safeArea_) return *safeArea_;
    return {0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
}

RgbImage HeadlessPlatform::captureScreen() {
    ++captures_;
    if (source_) return source_();
    RgbImage image;
    // A negative side counts as 0, which keeps the byte count from wrapping; a 4 by 2 screen gives
    // 24 zero bytes.
    image.width = screen_.width > 0 ? screen_.width : 0;
    image.height = screen_.height > 0 ? screen_.height : 0;
    image.pixels.assign(
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
    return image;
}

std::vector<AppState> HeadlessPlatform::takeAppStateChanges() {
    std::vector<AppState> out;
    out.swap(changes_);
    return out;
}

}  // namespace eng

/*
 * Turns a rendered frame into a screen capture or a PNG file. writeShot reports what writePngFile
 * returns, and writePngFile hands eng::replaceFile a callback that only encodes the pixels, so the
 * replacing of the target stays in one place.
 */
#include "app/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/safe_file.h"

namespace frontend {

eng::RgbImage toRgb(Image img) {
    eng::RgbImage out;
    if (img.channels != 3) return out;
    out.width = img.width;
    out.height = img.height;
    out.pixels = std::move(img.pixels);
    return out;
}

std::string shotPath(const std::string& dir, int index) {
    // Padding is to at least four digits: 7 gives shot_0007.png and 12345 gives shot_12345.png.
    // Any int fits in the 32 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "shot_%04d.png", index);
    return (std::filesystem::path(dir) / name).string();
}

bool writePngFile(const std::string& path, const Image& img, std::string& error) {
    return eng::replaceFile(path,
                            [&](std::FILE* f, std::string& why) {
                                // Cleared first, so that a reason left by some earlier call is not
                                // appended to this picture's message.
                                errno = 0;
                                if (writePngTo(f, img, why, nullptr, path, PngCompression::Fast))
                                    return true;
                                if (errno != 0) why.append(": ").append(eng::systemReason(errno));
                                return false;
                            },
                            &error, {0644, false});
}

bool writeShot(const Image& img, const std::string& path, eng::Log& log, std::ostream& err) {
    std::string why;
    if (!writePngFile(path, img, why)) {
        err << "salon: " << eng::printable(why) << "\n";
        log.write("screenshot: " + eng::printable(why));
        return false;
    }
    return true;
}

}  // namespace frontend

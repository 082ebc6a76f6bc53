#include "app/screenshot.h"

#include <ostream>

#include "engine/core/log.h"

namespace frontend {

eng::RgbImage toRgb(Image img) {
    eng::RgbImage out;
    if (img.channels != 3) return out;
    out.width = img.width;
    out.height = img.height;
    out.pixels = std::move(img.pixels);
    return out;
}

bool writeShot(const Image& img, const std::string& path, eng::Log& log, std::ostream& err) {
    std::string why;
    if (!writePng(path, img, why)) {
        err << "salon: " << why << "\n";
        log.write("screenshot: " + why);
        return false;
    }
    return true;
}

}  // namespace frontend

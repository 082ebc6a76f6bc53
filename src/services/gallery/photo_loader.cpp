#include "services/gallery/photo_loader.h"

#include <cstdint>
#include <optional>

#include "engine/platform/safe_file.h"

namespace services {

bool loadPhotoFile(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
                   std::string& error) {
    // A regular file only, never through a final link, a FIFO or a device (which could
    // block), and not too large to hold.
    const std::optional<std::string> bytes =
        eng::readRegularFile(path, static_cast<std::size_t>(kMaxPhotoFileBytes), &error);
    if (!bytes) return false;
    if (bytes->empty()) {
        error = "the file is empty";
        return false;
    }
    return decodePng({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, limits,
                     out, error);
}

}  // namespace services

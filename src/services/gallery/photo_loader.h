// Loading a picture file from the gallery for the game to show: the file must be a regular,
// non-empty file of at most kMaxFileBytes holding a whole PNG within the limits; the result
// is RGBA, its longest side at most limits.fitSide (1024 for a picked photo).
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/runtime_images.h"
#include "services/gallery/png_codec.h"

namespace services {

inline constexpr std::uint64_t kMaxPhotoFileBytes = 256ull * 1024 * 1024;

// False, with a reason, for anything else (a directory, a missing file, a text file named
// .png, a truncated or oversized picture ...).
bool loadPhotoFile(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
                   std::string& error);

}  // namespace services

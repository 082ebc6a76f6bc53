// PNG in memory for the gallery: photos written as 8-bit RGB without alpha at a fast
// compression level, and pictures read back as 8-bit RGBA scaled down to fit a longest side.
//
// Reading trusts nothing in the file: sizes are checked against the limits before any pixel
// memory is set aside, every chunk's length is bounded, and anything that is not a whole,
// decodable PNG (wrong signature, truncated data, bad checksums of critical chunks, a
// missing end) gives false and a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/ui/runtime_images.h"

namespace services {

struct PngLimits {
    int maxSide = 16384;                            // pixels a side, either side
    std::uint64_t maxPixels = 64ull * 1024 * 1024;  // width x height
    int fitSide = 1024;                             // the result's longest side at most (0: as is)
};

// An RGB image as PNG bytes; false (with a reason) for an image whose pixels do not match
// its size. `level` is zlib's (1 fastest, 9 smallest).
bool encodeRgbPng(const eng::RgbImage& image, std::vector<std::uint8_t>& out, std::string& error,
                  int level = 1);

// Decodes `bytes` into RGBA, scaled down (averaging) so that neither side exceeds
// limits.fitSide; the aspect is kept and no side becomes 0.
bool decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits, eng::RgbaImage& out,
               std::string& error);

// The size a w x h picture is drawn at when its longest side may be `fitSide` at most.
void fitSize(int w, int h, int fitSide, int& outW, int& outH);

}  // namespace services

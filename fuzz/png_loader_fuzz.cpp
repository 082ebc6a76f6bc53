// Fuzz target: the gallery's PNG reader on any bytes, with the limits a picked photo is
// read with and with tighter ones (so both the size checks and the decoding get inputs).
// Built with libFuzzer under the fuzz preset; the tests replay its corpus through the same
// entry point.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "services/gallery/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    eng::RgbaImage out;
    std::string why;
    if (services::decodePng(bytes, services::PngLimits{}, out, why)) {
        if (out.pixels.size() != static_cast<std::size_t>(out.width) * out.height * 4)
            __builtin_trap();
        if (out.width > 1024 || out.height > 1024) __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    services::PngLimits tight;
    tight.maxSide = 512;
    tight.maxPixels = 64 * 1024;
    tight.fitSide = 32;
    eng::RgbaImage small;
    if (services::decodePng(bytes, tight, small, why) && (small.width > 32 || small.height > 32))
        __builtin_trap();
    return 0;
}

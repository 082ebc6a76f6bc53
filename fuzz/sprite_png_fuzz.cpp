// Fuzz target: the sprite reader on any bytes laid in a file, with its placement chunk (where
// a trimmed sprite lies in its whole picture). Every read either gives a picture of the size
// it says, a placement that fits it and a whole picture of the placement's size, or fails
// with a message. Built with libFuzzer under the fuzz preset; the tests replay its corpus
// through the same entry point.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/image.h"

namespace {

// One file per process, so that parallel runs never share it.
const std::string& scratchFile() {
    static const std::string path =
        std::string("/tmp/salon-fuzz-sprite-").append(std::to_string(::getpid())) + ".png";
    return path;
}

bool sized(const frontend::Image& img) {
    return img.width > 0 && img.height > 0 && img.channels == 4 &&
           img.pixels.size() == static_cast<std::size_t>(img.width) * img.height * 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratchFile();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    std::string why;
    frontend::PngHeader head;
    if (frontend::readPngHeader(path, head, why)) {
        if (head.width <= 0 || head.height <= 0) __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    why.clear();
    frontend::Image img;
    frontend::PngHeader seen;
    if (frontend::readPng(path, img, why, &seen)) {
        if (!sized(img) || img.width != seen.width || img.height != seen.height) __builtin_trap();
        if (seen.placed) {
            const auto& p = seen.placement;
            if (p.offsetX < 0 || p.offsetY < 0 || p.offsetX + img.width > p.fullWidth ||
                p.offsetY + img.height > p.fullHeight)
                __builtin_trap();
        }
        why.clear();
        frontend::Image whole;
        if (frontend::readWholePng(path, whole, why)) {
            const int w = seen.placed ? seen.placement.fullWidth : img.width;
            const int h = seen.placed ? seen.placement.fullHeight : img.height;
            if (!sized(whole) || whole.width != w || whole.height != h) __builtin_trap();
        } else if (why.empty()) {
            __builtin_trap();
        }
    } else if (why.empty()) {
        __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}

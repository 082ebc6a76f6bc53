// Plain pixel images and PNG files (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// Rows top to bottom, tightly packed, `channels` bytes per pixel (3: RGB, 4: RGBA).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
    std::uint8_t* at(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
};

// Reads any PNG as 8-bit RGBA. On failure returns false with a message naming the file.
bool readPng(const std::string& path, Image& out, std::string& error);
// Writes an RGB or RGBA image. On failure returns false with a message naming the file.
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace frontend

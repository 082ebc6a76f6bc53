// Small PNG byte builders for the gallery's tests: a real photo's bytes, and files that only
// pretend to be one (a header of any size, with a correct checksum, and nothing after it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "services/gallery/png_codec.h"

namespace gallery_test {

inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

inline void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(x >> s));
}

// The signature and an IHDR chunk declaring w x h, 8-bit RGB; no pixels follow.
inline std::vector<std::uint8_t> headerOnly(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> v{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    put32(chunk, w);
    put32(chunk, h);
    chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
    put32(v, 13);
    v.insert(v.end(), chunk.begin(), chunk.end());
    put32(v, crc32(chunk.data(), chunk.size()));
    return v;
}

// A w x h picture whose pixel (x, y) is (x, y, x + y) modulo 256.
inline eng::RgbImage gradient(int w, int h) {
    eng::RgbImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = &img.pixels[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
        }
    return img;
}

inline std::vector<std::uint8_t> pngOf(const eng::RgbImage& img) {
    std::vector<std::uint8_t> out;
    std::string why;
    services::encodeRgbPng(img, out, why);
    return out;
}

inline void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh empty folder for one test.
inline std::filesystem::path freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("salon_gallery_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace gallery_test

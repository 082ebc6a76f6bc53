// Plain pixel images and PNG files (libpng).
#pragma once

#include <cstdint>
#include <cstdio>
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

// Where a trimmed sprite's pixels lie in its whole picture. The asset build trims every
// sprite to its visible pixels and writes this into the PNG (a text chunk), so that loading
// needs neither the clear margins nor a scan for them.
struct Placement {
    int fullWidth = 0, fullHeight = 0;  // the whole picture
    int offsetX = 0, offsetY = 0;       // top-left of the file's pixels in it
};

// What a PNG's header says, read without its pixels.
struct PngHeader {
    int width = 0, height = 0;
    bool placed = false;  // a trimmed sprite: `placement` holds where it lies
    Placement placement;
};

// Reads any PNG as 8-bit RGBA. On failure returns false with a message naming the file.
// With `header`, also what its header says (a placement that does not fit the picture is
// an error).
bool readPng(const std::string& path, Image& out, std::string& error, PngHeader* header = nullptr);
// Reads a PNG as 8-bit RGBA, and a trimmed sprite as its whole picture.
bool readWholePng(const std::string& path, Image& out, std::string& error);
// Reads only the header: sizes and placement.
bool readPngHeader(const std::string& path, PngHeader& out, std::string& error);
// Writes an RGB or RGBA image, with its placement when given. On failure returns false with
// a message naming the file. This writes the file in place (the asset build's sprites); the
// game's own files are written whole through eng::replaceFile with writePngTo.
bool writePng(const std::string& path, const Image& image, std::string& error,
              const Placement* placement = nullptr);
// How hard a PNG is compressed: Small for files kept (the sprites), Fast for pictures taken
// while the game runs (a screenshot: about a fifth of the time for a somewhat bigger file).
enum class PngCompression { Small, Fast };
// Writes the PNG into an open stream; `name` is the file the messages name.
bool writePngTo(std::FILE* f, const Image& image, std::string& error, const Placement* placement,
                const std::string& name, PngCompression compression = PngCompression::Small);

// The bounding box of `rgba`'s pixels with alpha above 0, grown by `margin` pixels within the
// image; an empty box (all zero) for an image with nothing visible.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelBox visibleBox(const Image& rgba, int margin);
// The pixels of `box` (which must lie inside the RGBA image).
Image cropped(const Image& rgba, const PixelBox& box);
// Trimmed to its visible pixels and one clear pixel around them where the picture has it
// (so that filtering at the cut sees what it saw before); a picture with nothing visible
// keeps one clear pixel. `where` says where the kept part lies.
Image trimmed(Image rgba, Placement& where);
// The whole picture of kept RGBA pixels that lie at `where` in it (clear around them).
Image untrimmed(const Image& kept, const Placement& where);

}  // namespace frontend

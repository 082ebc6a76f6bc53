/*
 * Reads and writes PNG files, and trims pictures to their visible part and back. Reading goes
 * through read(), which checks the chunk lengths with chunksFit(), lets libpng parse the header,
 * checks the placement and size, and only then decodes the pixels to 8-bit RGBA. A trimmed sprite
 * carries its full size and offset as a text entry: writePngTo() stores a placement such as
 * trimmed() works out, parsePlacement() gets it back, and untrimmed() rebuilds the full picture
 * from it. Reading and writing report failure as false with a message in `error`.
 */
#include "frontend/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace frontend {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kPlacementKey = "sprite placement";

// libpng requires that an error handler does not return: this one saves the message in the string
// given to png_create_read_struct and jumps to the setjmp in read().
[[noreturn]] void keepPngError(png_structp png, png_const_charp message) {
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = message;
    png_longjmp(png, 1);
}

// Given to libpng because its default handler prints warnings to stderr.
void ignorePngWarning(png_structp, png_const_charp) {}

// Reads the placement text of a trimmed sprite ("fullWidth fullHeight offsetX offsetY").
bool parsePlacement(png_structp png, png_infop info, PngHeader& h) {
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, kPlacementKey) != 0) continue;
        Placement p;
        // Catches anything after the four numbers: "64 48 3 5" gives 4 and is taken, "64 48 3 5 x"
        // gives 5 and is refused.
        char tail = 0;
        if (std::sscanf(texts[i].text, "%d %d %d %d %c", &p.fullWidth, &p.fullHeight, &p.offsetX,
                        &p.offsetY, &tail) != 4)
            return false;
        h.placed = true;
        h.placement = p;
    }
    return true;
}

// The kept part must lie inside the full picture: 13 pixels at offset 9 need a fullWidth of at
// least 22. A picture without a placement passes.
bool placementFits(const PngHeader& h) {
    if (!h.placed) return true;
    const Placement& p = h.placement;
    return p.offsetX >= 0 && p.offsetY >= 0 && p.fullWidth <= 16384 && p.fullHeight <= 16384 &&
           p.offsetX + h.width <= p.fullWidth && p.offsetY + h.height <= p.fullHeight;
}

// Whether every chunk after the signature but pixel data fits in the file (libpng allocates
// such a chunk's claimed length before reading it, so a few bytes claiming a 1 GB text chunk
// would cost 1 GB). Only those before the pixels when the header alone is read (libpng reads
// no further then). Leaves the stream just after the signature.
bool chunksFit(std::FILE* f, bool withPixels) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f);
    // A chunk is 4 bytes of length, 4 of type, its data and 4 of checksum, so 12 bytes come on top
    // of the length: a first chunk with 13 bytes of data moves `at` from 8 to 33.
    long at = 8;
    while (size >= 0 && at + 12 <= size) {
        unsigned char head[8];
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8) return false;
        if (!withPixels && std::memcmp(head + 4, "IDAT", 4) == 0) break;
        const unsigned long length = (static_cast<unsigned long>(head[0]) << 24) |
                                     (static_cast<unsigned long>(head[1]) << 16) |
                                     (static_cast<unsigned long>(head[2]) << 8) | head[3];
        // The loop condition keeps size - at - 12 at zero or more, so the cast cannot wrap to a
        // huge number.
        if (length > static_cast<unsigned long>(size - at - 12)) {
            // Pixel data is read as it streams, and a cut one is said when the pixels are
            // read (the header of a cut file still reads); any other chunk is allocated whole.
            if (std::memcmp(head + 4, "IDAT", 4) == 0) break;
            return false;
        }
        at += 12 + static_cast<long>(length);
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    }
    return std::fseek(f, 8, SEEK_SET) == 0;
}

// One PNG read: the header always, the pixels when `out` is given.
bool read(const std::string& path, Image* out, PngHeader& header, std::string& error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot open '" + path + "'";
        return false;
    }
    png_byte sig[8];
    if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        error = "'" + path + "' is not a PNG file";
        return false;
    }
    if (!chunksFit(f.get(), out != nullptr)) {
        error = "'" + path + "' is a corrupt PNG file (a chunk runs past its end)";
        return false;
    }
    std::string why;  // libpng's own words, kept off stderr
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory reading '" + path + "'";
        return false;
    }
    // Declared ahead of setjmp: a jump back over the construction of these would skip their
    // destructors.
    Image img;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "'" + path + "' is a corrupt PNG file" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    png_init_io(png, f.get());
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    PngHeader head;
    // Capped before the conversion so the value fits an int; the size limit below tests the
    // uncapped w and h.
    head.width = static_cast<int>(std::min<png_uint_32>(w, 1u << 30));
    head.height = static_cast<int>(std::min<png_uint_32>(h, 1u << 30));
    // png_read_info stops at the first pixel data, so a placement is found here only if its text
    // comes earlier, where writePngTo() puts it.
    if (!parsePlacement(png, info, head) || !placementFits(head)) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "'" + path + "' has a sprite placement that does not fit its picture";
        return false;
    }
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "'" + path + "' has an unsupported size or pixel format";
        return false;
    }
    if (!out) {
        png_destroy_read_struct(&png, &info, nullptr);
        header = head;
        return true;
    }
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Each step brings one kind of PNG closer to four 8-bit channels. A 4-bit grey value of 15
    // becomes 255, then 255 255 255, and the filler adds an alpha of 255.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below are w * 4 bytes apart, so a longer row would overwrite its neighbour
    // and the last one would run off the end of the buffer.
    if (png_get_rowbytes(png, info) != w * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "'" + path + "' has an unsupported size or pixel format";
        return false;
    }
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.channels = 4;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = img.pixels.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    // Only a complete read changes `out` and `header`: the failures above return before this.
    png_destroy_read_struct(&png, &info, nullptr);
    *out = std::move(img);
    header = head;
    return true;
}

}  // namespace

bool readPng(const std::string& path, Image& out, std::string& error, PngHeader* header) {
    PngHeader h;
    if (!read(path, &out, h, error)) return false;
    if (header) *header = h;
    return true;
}

bool readWholePng(const std::string& path, Image& out, std::string& error) {
    Image kept;
    PngHeader h;
    if (!read(path, &kept, h, error)) return false;
    out = h.placed ? untrimmed(kept, h.placement) : std::move(kept);
    return true;
}

bool readPngHeader(const std::string& path, PngHeader& out, std::string& error) {
    return read(path, nullptr, out, error);
}

namespace {

bool writable(const Image& image, std::string& error, const std::string& name) {
    if (!image.empty() && (image.channels == 3 || image.channels == 4) &&
        image.pixels.size() >=
            static_cast<std::size_t>(image.width) * image.height * image.channels)
        return true;
    error = "no image to write to '" + name + "'";
    return false;
}

}  // namespace

// Writes from the current position of `f` and leaves it open for the caller.
bool writePngTo(std::FILE* f, const Image& image, std::string& error, const Placement* placement,
                const std::string& name, PngCompression compression) {
    if (!writable(image, error, name)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory writing '" + name + "'";
        return false;
    }
    std::vector<png_bytep> rows(image.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "failed writing '" + name + "'";
        return false;
    }
    png_init_io(png, f);
    if (compression == PngCompression::Fast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    } else {
        png_set_compression_level(png, 3);
    }
    png_set_IHDR(png, info, image.width, image.height, 8,
                 image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::string placementText;
    png_text text{};
    // Must be set before png_write_info(), which writes it ahead of the pixels. A 64 x 48 picture
    // kept from (3, 5) gives "64 48 3 5".
    if (placement) {
        placementText =
            std::to_string(placement->fullWidth) + " " + std::to_string(placement->fullHeight) +
            " " + std::to_string(placement->offsetX) + " " + std::to_string(placement->offsetY);
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>(kPlacementKey);
        text.text = placementText.data();
        text.text_length = placementText.size();
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) rows[y] = const_cast<png_bytep>(image.at(0, y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may fail only when it reaches the disk, for instance a full one, after libpng
    // has finished.
    if (std::fflush(f) != 0 || std::ferror(f)) {
        error = "failed writing '" + name + "'";
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Image& image, std::string& error,
              const Placement* placement) {
    // Checked before fopen, which would already have emptied an existing file at this path.
    if (!writable(image, error, path)) return false;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return writePngTo(f.get(), image, error, placement, path);
}

PixelBox visibleBox(const Image& rgba, int margin) {
    if (rgba.empty() || rgba.channels != 4 ||
        rgba.pixels.size() < static_cast<std::size_t>(rgba.width) * rgba.height * 4)
        return {};
    // An inverted box: the first visible pixel pulls all the sides in, and x1 still at -1 after
    // the loop means there was none.
    int x0 = rgba.width, y0 = rgba.height, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* row = rgba.at(0, y);
        int first = -1, last = -1;
        for (int x = 0; x < rgba.width; ++x)
            if (row[x * 4 + 3] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0) return {};
    // The margin stops at the picture's edges: with width 10, columns 0 to 3 visible and a margin
    // of 1, x0 stays 0, x1 becomes 4 and the box is 5 wide.
    x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
    x1 = std::min(rgba.width - 1, x1 + margin), y1 = std::min(rgba.height - 1, y1 + margin);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Copies 4 bytes a pixel without checks: `src` must be RGBA and the box must lie inside it.
Image cropped(const Image& src, const PixelBox& b) {
    Image out;
    out.width = b.width;
    out.height = b.height;
    out.pixels.resize(static_cast<std::size_t>(b.width) * b.height * 4);
    for (int y = 0; y < b.height; ++y)
        std::memcpy(out.at(0, y), src.at(b.x, b.y + y), static_cast<std::size_t>(b.width) * 4);
    return out;
}

Image trimmed(Image rgba, Placement& where) {
    where = Placement{std::max(0, rgba.width), std::max(0, rgba.height), 0, 0};
    // A margin of 1 keeps a ring of clear pixels where there is room: visible columns 10 to 20 of
    // 64 give offset 9 and width 13.
    const PixelBox box = visibleBox(rgba, 1);
    if (box.width == 0) {  // nothing to see: one clear pixel stands for it
        Image clear;
        clear.width = clear.height = 1;
        clear.pixels.assign(4, 0);
        return clear;
    }
    where.offsetX = box.x;
    where.offsetY = box.y;
    if (box.width == rgba.width && box.height == rgba.height) return rgba;
    return cropped(rgba, box);
}

// Puts `kept` back at its offset in a clear picture of the full size. Offsets must not be
// negative, which placementFits() ensures for those read from a file.
Image untrimmed(const Image& kept, const Placement& where) {
    Image out;
    out.width = where.fullWidth;
    out.height = where.fullHeight;
    out.pixels.assign(
        static_cast<std::size_t>(std::max(0, out.width)) * std::max(0, out.height) * 4, 0);
    if (kept.channels != 4) return out;
    // Cut at the right edge: 13 pixels at offset 9 in a picture 16 wide copy 7; none are copied
    // when the offset is past the edge.
    const int w = std::min(kept.width, out.width - where.offsetX);
    for (int y = 0; y < kept.height && where.offsetY + y < out.height && w > 0; ++y)
        std::memcpy(out.at(where.offsetX, where.offsetY + y), kept.at(0, y),
                    static_cast<std::size_t>(w) * 4);
    return out;
}

}  // namespace frontend

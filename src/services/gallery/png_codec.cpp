/*
 * Turns RGB pictures into PNG bytes and PNG bytes into RGBA pictures, both in memory through
 * libpng callbacks. Decoding checks the signature, the declared size and the chunk lengths before
 * libpng starts, then averages source rows into the output picture. libpng reports errors by
 * jumping back to a setjmp point, which would skip destructors on the way. So the buffers live in
 * context structs owned by the callers, and the functions that call setjmp hold only plain values.
 */
#include "services/gallery/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace services {
namespace {

// Everything with a destructor lives here, outside the frames libpng may jump across.
struct ReadContext {
    // Not owned: the caller's bytes must outlive the decode.
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string why;
    std::vector<std::uint8_t> rows;      // one row, or the whole image when interlaced
    std::vector<std::uint32_t> sums;     // one output row of RGBA sums
    std::vector<std::uint32_t> counts;   // source pixels summed per output pixel
    std::vector<std::uint32_t> columns;  // the output column of each source column
    eng::RgbaImage result;
};

struct WriteContext {
    std::vector<std::uint8_t>* out = nullptr;
    std::string why;
};

// Keeps the message for the caller, then jumps to the setjmp point, since libpng requires that an
// error handler does not return.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* c = static_cast<ReadContext*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot wrap.
    if (length > c->bytes.size() - c->at) png_error(png, "the file ends too soon (truncated)");
    std::memcpy(data, c->bytes.data() + c->at, length);
    c->at += length;
}

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* c = static_cast<WriteContext*>(png_get_io_ptr(png));
    c->out->insert(c->out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Adds source row `y` (RGBA, `w` wide) into the running output row; writes the output row
// out when the next source row belongs to another one.
void addRow(ReadContext& c, const std::uint8_t* row, int w, int h, int y) {
    // Rows must come in order from 0, as they share one running row of sums. With 5 source rows
    // and 2 output rows, rows 0 to 2 map to 0 and rows 3 and 4 to 1; row 2 closes its group
    // because 3 * 2 / 5 is 1.
    const int tw = c.result.width, th = c.result.height;
    const long long ty = static_cast<long long>(y) * th / h;
    const std::uint32_t* column = c.columns.data();
    std::uint32_t* sums = c.sums.data();
    std::uint32_t* counts = c.counts.data();
    for (int x = 0; x < w; ++x, row += 4) {
        const std::uint32_t tx = column[x];
        std::uint32_t* s = sums + static_cast<std::size_t>(tx) * 4;
        s[0] += row[0];
        s[1] += row[1];
        s[2] += row[2];
        s[3] += row[3];
        ++counts[tx];
    }
    const bool last = y + 1 == h || static_cast<long long>(y + 1) * th / h != ty;
    if (!last) return;
    std::uint8_t* out = c.result.pixels.data() + static_cast<std::size_t>(ty) * tw * 4;
    for (int tx = 0; tx < tw; ++tx) {
        const std::uint32_t n = std::max<std::uint32_t>(1, c.counts[static_cast<std::size_t>(tx)]);
        for (int k = 0; k < 4; ++k) {
            std::uint32_t& s = c.sums[static_cast<std::size_t>(tx) * 4 + k];
            // Rounds to nearest: 10 and 11 sum to 21, and (21 + 1) / 2 gives 11. Sums and counts
            // then go back to zero for the next output row.
            out[static_cast<std::size_t>(tx) * 4 + k] = static_cast<std::uint8_t>((s + n / 2) / n);
            s = 0;
        }
        c.counts[static_cast<std::size_t>(tx)] = 0;
    }
}

// The decode proper; only plain locals here (libpng may jump out of it).
bool decodeInto(ReadContext& c, const PngLimits& limits, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &c.why, onError, onWarning);
    // One test of `info` covers both allocations, and the destroy call copes with a null `png`.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // A libpng error below comes back here. `png` and `info` are not changed between setjmp and
    // such a jump, so their values still hold; the vectors belong to the caller's context.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not a whole PNG (" + c.why + ")";
        return false;
    }
    png_set_read_fn(png, &c, readBytes);
    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide),
                        static_cast<png_uint_32>(limits.maxSide));
    // Caps how many extra chunks libpng keeps and, on the next line, the memory one chunk may
    // take.
    png_set_chunk_cache_max(png, 128);
    png_set_chunk_malloc_max(png, 8u * 1024 * 1024);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // Tested again because decodePng reads the size only when it finds the header in its usual
    // place. The product is taken in 64 bits: 70000 x 70000 overflows 32.
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(limits.maxSide) ||
        h > static_cast<png_uint_32>(limits.maxSide) ||
        static_cast<std::uint64_t>(w) * h > limits.maxPixels)
        png_error(png, "its size is outside the limits");
    // Together these turn palette, gray, 16-bit and alpha-less pictures into 8-bit RGBA, with 0xff
    // as the alpha where there is none; the row buffers and addRow count on four bytes a pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4)
        png_error(png, "unexpected row layout");
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    int tw = 0, th = 0;
    fitSize(iw, ih, limits.fitSide, tw, th);
    c.result.width = tw;
    c.result.height = th;
    c.result.pixels.assign(static_cast<std::size_t>(tw) * th * 4, 0);
    c.sums.assign(static_cast<std::size_t>(tw) * 4, 0);
    c.counts.assign(static_cast<std::size_t>(tw), 0);
    c.columns.resize(static_cast<std::size_t>(iw));
    // Worked out once for all rows: 5 columns into 2 give 0, 0, 0, 1, 1.
    for (int x = 0; x < iw; ++x)
        c.columns[static_cast<std::size_t>(x)] =
            static_cast<std::uint32_t>(static_cast<long long>(x) * tw / iw);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Without interlacing one row buffer is enough; an interlaced picture is complete only after
    // the last pass, so it is held whole before any averaging.
    if (passes == 1) {
        c.rows.assign(rowBytes, 0);
        for (int y = 0; y < ih; ++y) {
            png_read_row(png, c.rows.data(), nullptr);
            addRow(c, c.rows.data(), iw, ih, y);
        }
    } else {
        c.rows.assign(rowBytes * h, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < ih; ++y)
                png_read_row(png, c.rows.data() + rowBytes * static_cast<std::size_t>(y), nullptr);
        for (int y = 0; y < ih; ++y)
            addRow(c, c.rows.data() + rowBytes * static_cast<std::size_t>(y), iw, ih, y);
    }
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encodeInto(WriteContext& c, const eng::RgbImage& image, int level, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &c.why, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "the PNG encoder failed (" + c.why + ")";
        return false;
    }
    png_set_write_fn(png, &c, writeBytes, flushNothing);
    png_set_compression_level(png, std::clamp(level, 0, 9));
    // One fixed filter for each row: a byte is stored as its difference from the same channel one
    // pixel to the left.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding; the size check in encodeRgbPng keeps these pointers inside
    // the pixels.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + stride * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Whether every chunk after the signature but pixel data fits in the bytes: libpng allocates
// such a chunk's claimed length before reading it, so 58 bytes claiming a 2 GB text chunk
// would cost 2 GB. (Pixel data is read as it streams; a cut one is said when it is read.)
bool chunksFit(std::span<const std::uint8_t> bytes) {
    // Starts past the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the data and 4 of
    // checksum, so a 13-byte header chunk moves `at` from 8 to 33.
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = static_cast<std::uint64_t>(bytes[at]) << 24 |
                                     bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        const std::uint8_t* type = bytes.data() + at + 4;
        // The loop condition keeps this subtraction from wrapping. An overlong pixel chunk passes
        // here, since readBytes reports the missing bytes.
        if (length > bytes.size() - at - 12) return std::memcmp(type, "IDAT", 4) == 0;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

// Keeps the proportions, rounded, and never enlarges; a `fitSide` of 0 or less means no limit.
// 4000 x 3000 into 1024 gives 1024 x 768, and the floor of 1 keeps a 5000 x 1 strip from losing
// its height.
void fitSize(int w, int h, int fitSide, int& outW, int& outH) {
    outW = w;
    outH = h;
    const int longest = std::max(w, h);
    if (fitSide <= 0 || longest <= fitSide) return;
    outW = std::max(
        1, static_cast<int>((static_cast<long long>(w) * fitSide + longest / 2) / longest));
    outH = std::max(
        1, static_cast<int>((static_cast<long long>(h) * fitSide + longest / 2) / longest));
}

bool encodeRgbPng(const eng::RgbImage& image, std::vector<std::uint8_t>& out, std::string& error,
                  int level) {
    // encodeInto walks the pixels by width and height alone, so a buffer of another size must stop
    // here.
    if (image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        error = "the picture is empty or its pixels do not match its size";
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(image.width) * image.height);
    WriteContext c;
    c.out = &out;
    return encodeInto(c, image, level, error);
}

bool decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits, eng::RgbaImage& out,
               std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG (wrong signature)";
        return false;
    }
    // The declared size is checked before the decoder sees it (IHDR is the first chunk).
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto be32 = [&](std::size_t at) {
            return static_cast<std::uint64_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
                   bytes[at + 2] << 8 | bytes[at + 3];
        };
        // Signature, length and type take 16 bytes, so the width starts at 16 and the height at
        // 20. The product of two 32-bit values fits in 64 bits.
        const std::uint64_t w = be32(16), h = be32(20);
        if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.maxSide) ||
            h > static_cast<std::uint64_t>(limits.maxSide) || w * h > limits.maxPixels) {
            error = std::string("its size is outside the limits (")
                        .append(std::to_string(w))
                        .append("x")
                        .append(std::to_string(h))
                        .append(")");
            return false;
        }
    }
    if (!chunksFit(bytes)) {
        error = "not a whole PNG (a chunk runs past the end of the file)";
        return false;
    }
    ReadContext c;
    c.bytes = bytes;
    if (!decodeInto(c, limits, error)) return false;
    // `out` changes only on success.
    out = std::move(c.result);
    return true;
}

}  // namespace services

#include "game/scratch/scratch_mask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

namespace {

// Adds (or subtracts) n brush texels into a mask row, saturating, and returns how much
// the sum of the counted texels changed. `counted` is the row of the count mask, or
// nullptr when every texel counts.
template <bool Sub, bool Masked>
std::int64_t blendRow(std::uint8_t* dst, const std::uint8_t* brush, const std::uint8_t* counted,
                      int n) {
    std::uint64_t change = 0;  // |new - old| summed; the sign is the blend's
    int i = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(brush + i));
        const __m128i r = Sub ? _mm_subs_epu8(m, b) : _mm_adds_epu8(m, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
        if constexpr (Masked) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counted + i));
            acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_and_si128(r, c), _mm_and_si128(m, c)));
        } else {
            acc = _mm_add_epi64(acc, _mm_sad_epu8(r, m));
        }
    }
    change = static_cast<std::uint64_t>(_mm_cvtsi128_si64(acc)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#endif
    for (; i < n; ++i) {
        const int m = dst[i];
        const int r = Sub ? std::max(0, m - brush[i]) : std::min(255, m + brush[i]);
        dst[i] = static_cast<std::uint8_t>(r);
        if (!Masked || counted[i]) change += static_cast<std::uint64_t>(Sub ? m - r : r - m);
    }
    return Sub ? -static_cast<std::int64_t>(change) : static_cast<std::int64_t>(change);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define SCRATCH_HAVE_AVX2_KERNEL 1
#include <immintrin.h>

// The same with 32 texels a step, for processors that have AVX2 (checked once at run time).
template <bool Sub, bool Masked>
__attribute__((target("avx2"))) std::int64_t blendRowAvx2(std::uint8_t* dst,
                                                          const std::uint8_t* brush,
                                                          const std::uint8_t* counted, int n) {
    std::uint64_t change = 0;
    int i = 0;
    __m256i acc = _mm256_setzero_si256();
    for (; i + 32 <= n; i += 32) {
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(brush + i));
        const __m256i r = Sub ? _mm256_subs_epu8(m, b) : _mm256_adds_epu8(m, b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
        if constexpr (Masked) {
            const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counted + i));
            acc = _mm256_add_epi64(acc,
                                   _mm256_sad_epu8(_mm256_and_si256(r, c), _mm256_and_si256(m, c)));
        } else {
            acc = _mm256_add_epi64(acc, _mm256_sad_epu8(r, m));
        }
    }
    const __m128i a2 = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    change = static_cast<std::uint64_t>(_mm_cvtsi128_si64(a2)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a2, a2)));
    const std::int64_t tail =
        blendRow<Sub, Masked>(dst + i, brush + i, Masked ? counted + i : nullptr, n - i);
    return (Sub ? -static_cast<std::int64_t>(change) : static_cast<std::int64_t>(change)) + tail;
}

// 32 texels of a mask row `d` blended with the brush texels `b`, the change added to `acc`
// (`c`: the count mask's texels).
template <bool Sub, bool Masked>
__attribute__((target("avx2"), always_inline)) inline void blendStepAvx2(std::uint8_t* d, __m256i b,
                                                                         const std::uint8_t* c,
                                                                         __m256i& acc) {
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i v = Sub ? _mm256_subs_epu8(m, b) : _mm256_adds_epu8(m, b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
    if constexpr (Masked) {
        const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c));
        acc =
            _mm256_add_epi64(acc, _mm256_sad_epu8(_mm256_and_si256(v, k), _mm256_and_si256(m, k)));
    } else {
        acc = _mm256_add_epi64(acc, _mm256_sad_epu8(v, m));
    }
}

// A block of rows: dst rows `dstStride` apart, brush rows `srcStride` apart, n texels each.
// The change is reduced once per block, not per row. A row's last texels short of 32 are
// one more step of 32 where both buffers reach that far (they end at dstEnd and srcEnd):
// the brush lanes past the row are zero, and adding or taking zero leaves those texels as
// they are.
template <bool Sub, bool Masked>
__attribute__((target("avx2"))) std::int64_t blendBlockAvx2(
    std::uint8_t* dst, std::size_t dstStride, const std::uint8_t* dstEnd, const std::uint8_t* src,
    std::size_t srcStride, const std::uint8_t* srcEnd, const std::uint8_t* counted, int n,
    int rows) {
    __m256i acc = _mm256_setzero_si256();
    std::int64_t tails = 0;
    const int body = n & ~31;
    const int tail = n - body;
    const __m256i inTail = _mm256_cmpgt_epi8(
        _mm256_set1_epi8(static_cast<char>(tail)),
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < body; i += 32)
            blendStepAvx2<Sub, Masked>(
                dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)),
                Masked ? counted + i : nullptr, acc);
        if (tail > 0) {
            // (The count mask is laid out as the mask: it reaches as far.)
            if (dstEnd - dst >= body + 32 && srcEnd - src >= body + 32)
                blendStepAvx2<Sub, Masked>(
                    dst + body,
                    _mm256_and_si256(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + body)), inTail),
                    Masked ? counted + body : nullptr, acc);
            else
                tails += blendRow<Sub, Masked>(dst + body, src + body,
                                               Masked ? counted + body : nullptr, tail);
        }
        dst += dstStride;
        src += srcStride;
        if constexpr (Masked) counted += dstStride;
    }
    const __m128i a2 = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    const std::uint64_t change =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(a2)) +
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a2, a2)));
    return (Sub ? -static_cast<std::int64_t>(change) : static_cast<std::int64_t>(change)) + tails;
}

// --- several stamps of a native-size brush along a row
//
// Stamps at origins (ox + i, oy), i < len, add up, at texel x of brush row r, to the window
// sum of brush row r over columns x - ox - len + 1 .. x - ox: two reads of the row's prefix
// sums. Saturating adds of one direction can be summed in any order, so the mask takes
// min(255, m + sum) (or max(0, m - sum)) once. Each mask row is worked 32 texels at a time:
// the runs' window sums in two 16-bit halves, capped at 255 and packed to bytes, then one
// saturating add (or subtract) of bytes. A block already at the blend's end (all 255 for an
// add, all 0 for a subtract) cannot change and is passed over unsummed.

constexpr int kMaxRun = 64;                // longer runs are split
constexpr int kBlock = 32;                 // texels a step
constexpr int kPrePad = kMaxRun + kBlock;  // clamped prefix entries on each side of a row

using StampRun = ScratchMask::StampRun;

template <bool Sub, bool Masked>
__attribute__((target("avx2"))) std::int64_t stampRunsAvx2(
    std::uint8_t* mask, const std::uint8_t* counted, int width, int x0, int x1, int y0, int y1,
    const std::uint16_t* prefix, int bw, int bh, const StampRun* runs, int runCount, int* rowRuns) {
    const std::size_t s16 = static_cast<std::size_t>(bw) + 1 + 2 * kPrePad;
    const __m256i cap = _mm256_set1_epi16(255);
    const __m256i end8 = _mm256_set1_epi8(Sub ? 0 : -1);
    const std::uint8_t endValue = Sub ? 0 : 255;
    __m256i acc = _mm256_setzero_si256();
    alignas(32) std::uint8_t tmp[kBlock], tmpCount[kBlock];
    for (int y = y0; y < y1; ++y) {
        // The runs that reach this row, and the span they cover on it.
        int active = 0, sx0 = x1, sx1 = x0;
        for (int i = 0; i < runCount; ++i) {
            const StampRun& r = runs[i];
            if (static_cast<unsigned>(y - r.oy) >= static_cast<unsigned>(bh)) continue;
            rowRuns[active++] = i;
            sx0 = std::min(sx0, std::max(r.ox, x0));
            sx1 = std::max(sx1, std::min(r.ox + r.len - 1 + bw, x1));
        }
        if (active == 0) continue;
        std::uint8_t* row = mask + static_cast<std::size_t>(y) * width;
        const std::uint8_t* crow = Masked ? counted + static_cast<std::size_t>(y) * width : nullptr;
        for (int x = sx0; x < sx1; x += kBlock) {
            const int lanes = std::min(kBlock, sx1 - x);
            const bool whole = lanes == kBlock;
            __m256i m, c;
            if (whole) {
                m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
                c = Masked ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(crow + x))
                           : _mm256_set1_epi8(-1);
            } else {
                // Lanes past the span stay at the blend's end and are not counted.
                std::memset(tmp, endValue, sizeof tmp);
                std::memset(tmpCount, 0, sizeof tmpCount);
                std::memcpy(tmp, row + x, static_cast<std::size_t>(lanes));
                if (Masked)
                    std::memcpy(tmpCount, crow + x, static_cast<std::size_t>(lanes));
                else
                    std::memset(tmpCount, 0xFF, static_cast<std::size_t>(lanes));
                m = _mm256_load_si256(reinterpret_cast<const __m256i*>(tmp));
                c = _mm256_load_si256(reinterpret_cast<const __m256i*>(tmpCount));
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(m, end8)) == -1) continue;
            __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
            for (int k = 0; k < active; ++k) {
                const StampRun& r = runs[rowRuns[k]];
                if (x + kBlock <= r.ox || x >= r.ox + r.len - 1 + bw) continue;
                const std::uint16_t* pr =
                    prefix + static_cast<std::size_t>(y - r.oy) * s16 + kPrePad + (x - r.ox);
                const __m256i* in = reinterpret_cast<const __m256i*>(pr + 1);
                const __m256i* out = reinterpret_cast<const __m256i*>(pr + 1 - r.len);
                lo = _mm256_adds_epu16(
                    lo, _mm256_sub_epi16(_mm256_loadu_si256(in), _mm256_loadu_si256(out)));
                hi = _mm256_adds_epu16(
                    hi, _mm256_sub_epi16(_mm256_loadu_si256(in + 1), _mm256_loadu_si256(out + 1)));
            }
            // Packing works within 128-bit halves; the permute puts the bytes back in order.
            const __m256i add = _mm256_permute4x64_epi64(
                _mm256_packus_epi16(_mm256_min_epu16(lo, cap), _mm256_min_epu16(hi, cap)), 0xD8);
            const __m256i v = Sub ? _mm256_subs_epu8(m, add) : _mm256_adds_epu8(m, add);
            if (whole) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), v);
            } else {
                _mm256_store_si256(reinterpret_cast<__m256i*>(tmp), v);
                std::memcpy(row + x, tmp, static_cast<std::size_t>(lanes));
            }
            if (Masked || !whole)
                acc = _mm256_add_epi64(
                    acc, _mm256_sad_epu8(_mm256_and_si256(v, c), _mm256_and_si256(m, c)));
            else
                acc = _mm256_add_epi64(acc, _mm256_sad_epu8(v, m));
        }
    }
    const __m128i a2 = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    const std::uint64_t change =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(a2)) +
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a2, a2)));
    return Sub ? -static_cast<std::int64_t>(change) : static_cast<std::int64_t>(change);
}

bool cpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <bool Sub, bool Masked>
std::int64_t blendRowBest(std::uint8_t* dst, const std::uint8_t* brush, const std::uint8_t* counted,
                          int n) {
#if defined(SCRATCH_HAVE_AVX2_KERNEL)
    if (cpuHasAvx2()) return blendRowAvx2<Sub, Masked>(dst, brush, counted, n);
#endif
    return blendRow<Sub, Masked>(dst, brush, counted, n);
}

template <bool Sub, bool Masked>
std::int64_t blendBlockBest(std::uint8_t* dst, std::size_t dstStride, const std::uint8_t* dstEnd,
                            const std::uint8_t* src, std::size_t srcStride,
                            const std::uint8_t* srcEnd, const std::uint8_t* counted, int n,
                            int rows) {
#if defined(SCRATCH_HAVE_AVX2_KERNEL)
    if (cpuHasAvx2())
        return blendBlockAvx2<Sub, Masked>(dst, dstStride, dstEnd, src, srcStride, srcEnd, counted,
                                           n, rows);
#else
    (void)dstEnd, (void)srcEnd;
#endif
    std::int64_t change = 0;
    for (int r = 0; r < rows; ++r) {
        change += blendRow<Sub, Masked>(dst, src, counted, n);
        dst += dstStride;
        src += srcStride;
        if constexpr (Masked) counted += dstStride;
    }
    return change;
}

// Sum of all bytes, or of the bytes where `mask` is 0xFF.
std::uint64_t reduceBytes(const std::uint8_t* data, const std::uint8_t* mask, std::size_t n) {
    std::uint64_t total = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i acc0 = zero, acc1 = zero;
    for (; i + 32 <= n; i += 32) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
        if (mask) {
            a = _mm_and_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)));
            b = _mm_and_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i + 16)));
        }
        acc0 = _mm_add_epi64(acc0, _mm_sad_epu8(a, zero));
        acc1 = _mm_add_epi64(acc1, _mm_sad_epu8(b, zero));
    }
    const __m128i acc = _mm_add_epi64(acc0, acc1);
    total = static_cast<std::uint64_t>(_mm_cvtsi128_si64(acc)) +
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#endif
    for (; i < n; ++i) total += mask ? (data[i] & mask[i]) : data[i];
    return total;
}

// The texels [first, last) along one axis whose centres lie in [lo, lo + size), clipped to
// [0, limit). Works in double so that huge or tiny rectangles never overflow an int.
bool coveredSpan(double lo, double size, int limit, int& first, int& last) {
    const double a = std::clamp(std::ceil(lo - 0.5), 0.0, static_cast<double>(limit));
    const double b = std::clamp(std::ceil(lo + size - 0.5), 0.0, static_cast<double>(limit));
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return first < last;
}

}  // namespace

AlphaImage AlphaImage::filled(int width, int height, std::uint8_t value) {
    AlphaImage img;
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    img.texels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height),
                      value);
    return img;
}

std::uint8_t AlphaImage::at(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

void MaskRect::include(const MaskRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

ScratchMask::ScratchMask(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    texels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    gather_.resize(static_cast<std::size_t>(width_));
    counted_ = texels_.size();
}

std::uint8_t ScratchMask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

bool ScratchMask::counted(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return countMask_.empty() || countMask_[static_cast<std::size_t>(y) * width_ + x] != 0;
}

void ScratchMask::countAll() {
    countMask_.clear();
    countMask_.shrink_to_fit();
    counted_ = texels_.size();
    sum_ = recomputeSum();
}

void ScratchMask::countWhereAlphaAbove(const AlphaImage& alpha, float cutOff) {
    countMask_.assign(texels_.size(), 0);
    if (alpha.valid() && width_ > 0) {
        // Whether each alpha value counts, once (the same test as per texel, 256 times).
        std::array<std::uint8_t, 256> counts{};
        for (int a = 0; a < 256; ++a)
            counts[a] = (static_cast<float>(a) / 255.0f > cutOff) ? 0xFF : 0;
        // Nearest source column for each mask column, once.
        std::vector<int> cols(static_cast<std::size_t>(width_));
        for (int x = 0; x < width_; ++x)
            cols[x] = std::min(alpha.width - 1, static_cast<int>((x + 0.5) * alpha.width / width_));
        for (int y = 0; y < height_; ++y) {
            const int sy =
                std::min(alpha.height - 1, static_cast<int>((y + 0.5) * alpha.height / height_));
            const std::uint8_t* src = &alpha.texels[static_cast<std::size_t>(sy) * alpha.width];
            std::uint8_t* dst = &countMask_[static_cast<std::size_t>(y) * width_];
            for (int x = 0; x < width_; ++x) dst[x] = counts[src[cols[x]]];
        }
    }
    // The count mask holds 0xFF per counted texel.
    counted_ = reduceBytes(countMask_.data(), nullptr, countMask_.size()) / 255;
    sum_ = recomputeSum();
}

void ScratchMask::fill(std::uint8_t value) {
    if (texels_.empty()) return;
    std::memset(texels_.data(), value, texels_.size());
    sum_ = counted_ * value;
    dirty_ = {0, 0, width_, height_};
}

void ScratchMask::copyFrom(const AlphaImage& image) {
    if (texels_.empty() || !image.valid()) return;
    for (int y = 0; y < height_; ++y) {
        const int sy =
            std::min(image.height - 1, static_cast<int>((y + 0.5) * image.height / height_));
        for (int x = 0; x < width_; ++x) {
            const int sx =
                std::min(image.width - 1, static_cast<int>((x + 0.5) * image.width / width_));
            texels_[static_cast<std::size_t>(y) * width_ + x] = image.at(sx, sy);
        }
    }
    sum_ = recomputeSum();
    dirty_ = {0, 0, width_, height_};
}

bool ScratchMask::stamp(const AlphaImage& brush, float x, float y, float w, float h,
                        MaskBlend blend) {
    if (texels_.empty() || !brush.valid()) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) ||
        !(w > 0) || !(h > 0))
        return false;
    int c0, c1, r0, r1;
    if (!coveredSpan(x, w, width_, c0, c1) || !coveredSpan(y, h, height_, r0, r1)) return false;
    const int n = c1 - c0;

    // Brush texel for mask column i: floor((i + 0.5 - x) * bw / w). At one brush texel per
    // mask texel the columns are a contiguous run of the brush row.
    const double sx = static_cast<double>(brush.width) / w;
    const double sy = static_cast<double>(brush.height) / h;
    auto brushCol = [&](int i) {
        return std::clamp(static_cast<int>(std::floor((i + 0.5 - x) * sx)), 0, brush.width - 1);
    };
    int runStart = -1;
    if (sx == 1.0) {
        const int first = static_cast<int>(std::floor(c0 + 0.5 - x));
        if (first >= 0 && first + n <= brush.width) runStart = first;
    }
    // The same for rows: brush row for mask row j is rowStart + (j - r0).
    int rowStart = -1;
    if (sy == 1.0) {
        const int first = static_cast<int>(std::floor(r0 + 0.5 - y));
        if (first >= 0 && first + (r1 - r0) <= brush.height) rowStart = first;
    }

    const bool masked = !countMask_.empty();
    const bool sub = blend == MaskBlend::Subtract;
    std::int64_t change = 0;
    if (runStart >= 0 && rowStart >= 0) {
        // The brush at its own size: one block of contiguous rows.
        const std::size_t at = static_cast<std::size_t>(r0) * width_ + c0;
        std::uint8_t* dst = &texels_[at];
        const std::uint8_t* src =
            &brush.texels[static_cast<std::size_t>(rowStart) * brush.width + runStart];
        const std::uint8_t* cnt = masked ? &countMask_[at] : nullptr;
        const std::size_t ds = static_cast<std::size_t>(width_);
        const std::size_t ss = static_cast<std::size_t>(brush.width);
        const int rows = r1 - r0;
        const std::uint8_t* de = texels_.data() + texels_.size();
        const std::uint8_t* se = brush.texels.data() + brush.texels.size();
        if (sub)
            change = masked ? blendBlockBest<true, true>(dst, ds, de, src, ss, se, cnt, n, rows)
                            : blendBlockBest<true, false>(dst, ds, de, src, ss, se, cnt, n, rows);
        else
            change = masked ? blendBlockBest<false, true>(dst, ds, de, src, ss, se, cnt, n, rows)
                            : blendBlockBest<false, false>(dst, ds, de, src, ss, se, cnt, n, rows);
        sum_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(sum_) + change);
        dirty_.include({c0, r0, c1, r1});
        return true;
    }
    int gatheredRow = -1;
    for (int j = r0; j < r1; ++j) {
        const int by = rowStart >= 0 ? rowStart + (j - r0)
                                     : std::clamp(static_cast<int>(std::floor((j + 0.5 - y) * sy)),
                                                  0, brush.height - 1);
        const std::uint8_t* brow = &brush.texels[static_cast<std::size_t>(by) * brush.width];
        const std::uint8_t* src;
        if (runStart >= 0) {
            src = brow + runStart;
        } else {
            if (by != gatheredRow) {
                for (int i = 0; i < n; ++i) gather_[i] = brow[brushCol(c0 + i)];
                gatheredRow = by;
            }
            src = gather_.data();
        }
        const std::size_t at = static_cast<std::size_t>(j) * width_ + c0;
        std::uint8_t* dst = &texels_[at];
        const std::uint8_t* cnt = masked ? &countMask_[at] : nullptr;
        if (sub)
            change += masked ? blendRowBest<true, true>(dst, src, cnt, n)
                             : blendRowBest<true, false>(dst, src, cnt, n);
        else
            change += masked ? blendRowBest<false, true>(dst, src, cnt, n)
                             : blendRowBest<false, false>(dst, src, cnt, n);
    }
    sum_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(sum_) + change);
    dirty_.include({c0, r0, c1, r1});
    return true;
}

void ScratchMask::stampAll(const AlphaImage& brush, std::span<const Place> places,
                           MaskBlend blend) {
    if (texels_.empty() || !brush.valid() || places.empty()) return;
#if defined(SCRATCH_HAVE_AVX2_KERNEL)
    if (stampRuns(brush, places, blend)) return;
#endif
    for (const Place& p : places) stamp(brush, p.x, p.y, p.w, p.h, blend);
}

bool ScratchMask::stampRuns(const AlphaImage& brush, std::span<const Place> places,
                            MaskBlend blend) {
#if defined(SCRATCH_HAVE_AVX2_KERNEL)
    // Only for a brush at its own size whose prefix sums fit 16 bits, on AVX2 processors.
    if (!cpuHasAvx2() || places.size() < 4 || brush.width > 257) return false;
    const float bwf = static_cast<float>(brush.width), bhf = static_cast<float>(brush.height);
    std::vector<StampRun>& runs = runs_;
    runs.clear();
    int ux0 = width_, ux1 = 0, uy0 = height_, uy1 = 0;
    for (const Place& p : places) {
        if (p.w != bwf || p.h != bhf || !(std::fabs(p.x) < 1e8f) || !(std::fabs(p.y) < 1e8f))
            return false;
        // At its own size a stamp is the brush added at this integer origin, clipped.
        const int ox = static_cast<int>(std::ceil(static_cast<double>(p.x) - 0.5));
        const int oy = static_cast<int>(std::ceil(static_cast<double>(p.y) - 0.5));
        const int cx0 = std::max(ox, 0), cx1 = std::min(ox + brush.width, width_);
        const int cy0 = std::max(oy, 0), cy1 = std::min(oy + brush.height, height_);
        if (cx0 >= cx1 || cy0 >= cy1) continue;
        ux0 = std::min(ux0, cx0), ux1 = std::max(ux1, cx1);
        uy0 = std::min(uy0, cy0), uy1 = std::max(uy1, cy1);
        if (!runs.empty()) {
            StampRun& last = runs.back();
            if (last.oy == oy && last.ox + last.len == ox && last.len < kMaxRun) {
                ++last.len;
                continue;
            }
        }
        runs.push_back({ox, oy, 1});
    }
    if (runs.empty()) return true;  // nothing reaches the mask
    rowRuns_.resize(runs.size());
    // Worth it only when the stamps run along rows; elsewhere one stamp at a time is faster.
    if (places.size() < 4 * runs.size()) return false;

    // The brush's prefix sums, kept while the brush stays the same.
    if (runBrush_.width != brush.width || runBrush_.height != brush.height ||
        runBrush_.texels != brush.texels) {
        runBrush_ = brush;
        const int bw = brush.width, bh = brush.height;
        const std::size_t s16 = static_cast<std::size_t>(bw) + 1 + 2 * kPrePad;
        runPrefix_.assign(s16 * bh, 0);
        for (int r = 0; r < bh; ++r) {
            const std::uint8_t* src = &brush.texels[static_cast<std::size_t>(r) * bw];
            std::uint16_t* pr = &runPrefix_[r * s16];
            std::uint32_t acc = 0;
            for (int i = -kPrePad; i <= bw + kPrePad; ++i) {
                if (i > 0 && i <= bw) acc += src[i - 1];
                pr[i + kPrePad] = static_cast<std::uint16_t>(acc);
            }
        }
    }
    const bool masked = !countMask_.empty();
    const std::uint8_t* cnt = masked ? countMask_.data() : nullptr;
    auto run = [&](auto kernel) {
        return kernel(texels_.data(), cnt, width_, ux0, ux1, uy0, uy1, runPrefix_.data(),
                      brush.width, brush.height, runs.data(), static_cast<int>(runs.size()),
                      rowRuns_.data());
    };
    std::int64_t change;
    if (blend == MaskBlend::Subtract)
        change = masked ? run(stampRunsAvx2<true, true>) : run(stampRunsAvx2<true, false>);
    else
        change = masked ? run(stampRunsAvx2<false, true>) : run(stampRunsAvx2<false, false>);
    sum_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(sum_) + change);
    dirty_.include({ux0, uy0, ux1, uy1});
    return true;
#else
    (void)brush, (void)places, (void)blend;
    return false;
#endif
}

std::uint64_t ScratchMask::recomputeSum() const {
    return reduceBytes(texels_.data(), countMask_.empty() ? nullptr : countMask_.data(),
                       texels_.size());
}

std::uint8_t ScratchMask::quantisedMean(std::uint64_t sum, std::uint64_t count) {
    if (count == 0) return 0;
    // round(sum / count), halves up, in integers (sum <= 255 * count).
    const std::uint64_t q = (2 * sum + count) / (2 * count);
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(q, 255));
}

MaskRect ScratchMask::takeDirty() {
    const MaskRect r = dirty_;
    dirty_ = {};
    return r;
}

}  // namespace game

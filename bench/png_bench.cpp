// Writing a 1920 x 1080 screenshot as PNG: the sprites' compression against the fast one the
// game's screenshots use, on the salon's background (RGB, as a capture is). Reports the file
// size as a counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "frontend/image.h"

#ifndef SALON_BENCH_PICTURE
#define SALON_BENCH_PICTURE ""
#endif

namespace {

using namespace frontend;

Image capture() {
    Image rgba;
    std::string why;
    if (!readPng(SALON_BENCH_PICTURE, rgba, why)) return {};
    Image rgb;
    rgb.width = rgba.width;
    rgb.height = rgba.height;
    rgb.channels = 3;
    rgb.pixels.reserve(static_cast<std::size_t>(rgba.width) * rgba.height * 3);
    for (std::size_t i = 0; i + 3 < rgba.pixels.size(); i += 4)
        rgb.pixels.insert(rgb.pixels.end(), rgba.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                          rgba.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    return rgb;
}

void BM_ScreenshotPng(benchmark::State& state) {
    const Image img = capture();
    if (img.empty()) {
        state.SkipWithError("the background picture is not built");
        return;
    }
    const auto compression = state.range(0) ? PngCompression::Fast : PngCompression::Small;
    long size = 0;
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        std::string why;
        if (!f || !writePngTo(f, img, why, nullptr, "bench", compression)) {
            if (f) std::fclose(f);
            state.SkipWithError("cannot write");
            return;
        }
        size = std::ftell(f);
        std::fclose(f);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetLabel(state.range(0) ? "fast" : "small");
}
BENCHMARK(BM_ScreenshotPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

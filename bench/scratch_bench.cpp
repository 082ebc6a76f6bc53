// Rubbing a 1024 x 1024 surface at High quality with a 64 x 64 brush (and other sizes), 40 image
// units of pointer travel per frame.
#include <benchmark/benchmark.h>

#include "game/scratch/scratch_card_renderer.h"

namespace {

using namespace game;

struct Stroke {
    explicit Stroke(int brushSize = 64) : brush(AlphaImage::filled(brushSize, brushSize, 24)) {}
    AlphaImage brush;
    ScratchCardRenderer renderer{{1024, 1024}, Quality::High};
    StampBrush stamp{&brush, {1, 1}, MaskBlend::Add};
    float x = 40, y = 40;
    eng::Vec2 direction{40, 0};

    // The next 40-unit segment of a zig-zag over the whole surface.
    void segment() {
        const eng::Vec2 a{x, y};
        x += 40;
        if (x > 1000) {
            x = 40;
            y += 24;
            if (y > 1000) y = 40;
        }
        renderer.ScratchLine(a, a + direction, stamp);
    }
};

void BM_ScratchStroke(benchmark::State& state) {
    Stroke s;
    for (auto _ : state) {
        s.segment();
        benchmark::DoNotOptimize(s.renderer.mask()->progress());
    }
}
BENCHMARK(BM_ScratchStroke);

void BM_ScratchStrokeFullScan(benchmark::State& state) {
    Stroke s;
    const ScratchMask& m = *s.renderer.mask();
    for (auto _ : state) {
        s.segment();
        benchmark::DoNotOptimize(ScratchMask::quantisedMean(m.recomputeSum(), m.texelCount()));
    }
}
BENCHMARK(BM_ScratchStrokeFullScan);

// The same frame along other directions (the row-run path does not apply to these).
void BM_ScratchStrokeDirection(benchmark::State& state) {
    Stroke s;
    s.direction = state.range(0) ? eng::Vec2{28.28f, 28.28f} : eng::Vec2{0, 40};
    for (auto _ : state) {
        s.segment();
        benchmark::DoNotOptimize(s.renderer.mask()->progress());
    }
    state.SetLabel(state.range(0) ? "diagonal" : "vertical");
}
BENCHMARK(BM_ScratchStrokeDirection)->Arg(0)->Arg(1);

// A stroke's segment against a full scan of the surface, over brush sizes: the stroke's cost
// grows with the brush, the scan's does not.
void BM_ScratchStrokeBrush(benchmark::State& state) {
    Stroke s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.segment();
        benchmark::DoNotOptimize(s.renderer.mask()->progress());
    }
}
BENCHMARK(BM_ScratchStrokeBrush)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256);

void BM_ScratchStrokeBrushFullScan(benchmark::State& state) {
    Stroke s(static_cast<int>(state.range(0)));
    const ScratchMask& m = *s.renderer.mask();
    for (auto _ : state) {
        s.segment();
        benchmark::DoNotOptimize(ScratchMask::quantisedMean(m.recomputeSum(), m.texelCount()));
    }
}
BENCHMARK(BM_ScratchStrokeBrushFullScan)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256);

// The same strokes with a brush that adds nothing: the mask never reaches its end value, so
// no block is passed over as unchangeable and every stroke does all of its work.
void BM_ScratchStrokeBrushUnsaturated(benchmark::State& state) {
    Stroke s(static_cast<int>(state.range(0)));
    s.brush = AlphaImage::filled(s.brush.width, s.brush.height, 0);
    for (auto _ : state) {
        s.segment();
        benchmark::DoNotOptimize(s.renderer.mask()->progress());
    }
}
BENCHMARK(BM_ScratchStrokeBrushUnsaturated)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256);

void BM_ScratchFill(benchmark::State& state) {
    ScratchMask mask(1024, 1024);
    std::uint8_t v = 0;
    for (auto _ : state) {
        mask.fill(v++);
        benchmark::DoNotOptimize(mask.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_ScratchFill);

}  // namespace

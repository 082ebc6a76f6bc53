// Cost of the tween system: one frame of 10,000 running tweens on 1,000 targets, and
// stopping every tween of one target among them.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

constexpr int kTargets = 1000;
constexpr int kPerTarget = 10;

struct Target {
    GameObject* object;
    Picture* picture;
};

// The ten tweens of one target, looping back and forth without end so the pool stays full.
// The plain mix is what the game mostly runs: local moves, scales, turns, fades and fills
// with linear or the default easing. The varied mix adds world moves and other easings.
void addTweens(TweenSystem& tw, const Target& t, int i, bool varied) {
    const float d = 0.5f + 0.001f * static_cast<float>(i % 97);
    GameObject& o = *t.object;
    tw.moveLocal(o, {100, 50, 0}, d).setEase(Ease::Linear).setLoopPingPong(-1);
    tw.scale(o, {1.2f, 1.2f, 1}, d).setLoopPingPong(-1);
    tw.rotateLocal(o, 30, d).setEase(varied ? Ease::InOutQuad : Ease::Linear).setLoopPingPong(-1);
    tw.moveLocalX(o, 20, d).setLoopPingPong(-1);
    tw.moveLocalY(o, 20, d).setEase(Ease::Linear).setLoopPingPong(-1);
    tw.fade(*t.picture, 0, d).setEase(Ease::Linear).setLoopPingPong(-1);
    tw.fill(*t.picture, 1, d).setEase(Ease::Linear).setLoopPingPong(-1);
    tw.moveLocal(o, {-10, 5, 0}, d).setEase(varied ? Ease::OutCubic : Ease::Linear).setLoops(-1);
    if (varied)
        tw.move(o, {3, 4, 0}, d).setLoopPingPong(-1);
    else
        tw.moveLocal(o, {3, 4, 0}, d).setLoopPingPong(-1);
    tw.scale(o, {0.9f, 0.9f, 1}, d)
        .setEase(varied ? Ease::OutBack : Ease::OutQuad)
        .setLoopPingPong(-1);
}

struct Fixture {
    World world;
    std::vector<Target> targets;
    TweenSystem& tw = tweens(world);

    explicit Fixture(bool varied = false) {
        for (int i = 0; i < kTargets; ++i) {
            GameObject& o = world.createObject("T");
            targets.push_back({&o, &o.add<Picture>()});
        }
        for (int i = 0; i < kTargets; ++i) addTweens(tw, targets[i], i, varied);
        world.steps(3);  // every tween has started; time advances 1/60 s per frame
    }
};

void BM_TweenFrame(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) f.tw.step(f.world);
    const long long before = allocationCount();
    for (auto _ : state) {
        f.tw.step(f.world);
        benchmark::ClobberMemory();
    }
    const long long allocs = allocationCount() - before;
    const auto tweensStepped = static_cast<double>(state.iterations()) * kTargets * kPerTarget;
    state.counters["tweens"] = static_cast<double>(f.tw.activeCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // Seconds per tween per frame (shown with an SI prefix: "1.5n" is 1.5 ns).
    state.counters["per_tween"] = benchmark::Counter(
        tweensStepped, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(tweensStepped));
}
// Argument 0: the plain mix; 1: the varied mix.
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(1);

// Each iteration stops the ten tweens of one target. Every 250 targets the timer is paused
// and their tweens are added again, so the pool never holds fewer than 7,500 tweens.
void BM_TweenStopTarget(benchmark::State& state) {
    Fixture f;
    constexpr int kBatch = 250;
    int k = 0;
    for (auto _ : state) {
        const Target& t = f.targets[k];
        // The object's eight transform tweens, then the picture's two.
        benchmark::DoNotOptimize(f.tw.stop(*t.object) + f.tw.stop(*t.picture));
        if (++k % kBatch == 0) {
            state.PauseTiming();
            for (int j = k - kBatch; j < k; ++j) addTweens(f.tw, f.targets[j], j, false);
            state.ResumeTiming();
            k %= kTargets;
        }
    }
    state.counters["tweens"] = static_cast<double>(f.tw.activeCount());
}
BENCHMARK(BM_TweenStopTarget);

// Stopping and re-adding together, timed as one (no timer pauses in the loop).
void BM_TweenStopTargetAndReAdd(benchmark::State& state) {
    Fixture f;
    int k = 0;
    for (auto _ : state) {
        const Target& t = f.targets[k];
        benchmark::DoNotOptimize(f.tw.stop(*t.object) + f.tw.stop(*t.picture));
        addTweens(f.tw, t, k, false);
        k = (k + 1) % kTargets;
    }
    state.counters["tweens"] = static_cast<double>(f.tw.activeCount());
}
BENCHMARK(BM_TweenStopTargetAndReAdd);

}  // namespace

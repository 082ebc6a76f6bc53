// One fixed-step frame of a busy synthetic scene, without drawing:
// 1,000 objects, 500 endless back-and-forth tweens, 200 trigger areas of which 50 are on
// moving bodies that move every frame (50 standing contacts), and 100 waiting routines.
// Reports heap allocations per steady-state frame as a counter (it should be 0).
// BM_EngineFrameSize: the same scene at 1,000 to 16,000 objects, with the time per object.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/contact_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_system.h"

namespace {

using namespace eng;

// Sways its object left and right, staying over the area below it.
struct Sway : Component {
    ENG_COMPONENT(Sway)
    float baseX = 0;
    void Awake() override { baseX = transform().localPosition().x; }
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x = baseX + 0.1f * std::sin(static_cast<float>(world().time().time()) * 3.0f);
        transform().setLocalPosition(p);
    }
};

// Waits in a loop, as the game's ad breaks and zoom routines do.
struct Waiter : Component {
    ENG_COMPONENT(Waiter)
    int wakes = 0;
    Routine wait() {
        for (;;) {
            co_await WaitForSeconds{0.75};
            ++wakes;
        }
    }
    void Start() override { StartCoroutine(wait(), "wait"); }
};

Vec3 gridSpot(int k) {
    return {static_cast<float>(k % 20) * 2.0f, static_cast<float>(k / 20) * 2.0f, 0};
}

// `scale` times the scene: every count above times `scale`, in the same proportions.
void buildBusyScene(World& w, int scale = 1) {
    setUpEngine(w);
    const int kObjects = 1000 * scale, kGroups = 10 * scale, kTools = 50 * scale;
    const int kItems = kObjects - kGroups - 1 - kTools;  // the rest of the 1,000
    std::vector<GameObject*> groups;
    for (int g = 0; g < kGroups; ++g)
        groups.push_back(&w.createObject("Group" + std::to_string(g)));
    for (int k = 0; k < kItems; ++k) {
        auto& o = w.createObject("Item" + std::to_string(k),
                                 groups[static_cast<std::size_t>(k % kGroups)]);
        o.transform().setLocalPosition(gridSpot(k));
        if (k < 500 * scale)
            tweens(w)
                .moveLocalY(o, o.transform().localPosition().y + 0.2f, 1.0f)
                .setLoopPingPong(-1);
        if (k >= 500 * scale && k < 650 * scale)
            o.add<BoxArea>(Vec2{1, 1});  // 150 layers at rest, apart
        if (k < 100 * scale) o.add<Waiter>();
    }
    // 50 tools on moving bodies, each resting on one of the layers.
    auto& tools = w.createObject("Tools");
    for (int i = 0; i < kTools; ++i) {
        auto& t = w.createObject("Tool" + std::to_string(i), &tools);
        t.transform().setLocalPosition(gridSpot(500 * scale + i));
        t.add<MovingBody>();
        t.add<BoxArea>(Vec2{0.8f, 0.8f});
        t.add<Sway>();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    World w;
    buildBusyScene(w);
    w.steps(120);  // warm up: every buffer at its steady size
    long long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        const long long before = allocationCount();
        w.step();
        allocs += allocationCount() - before;
        ++frames;
    }
    state.counters["objects"] = static_cast<double>(w.objectCount());
    state.counters["contacts"] = static_cast<double>(w.system<ContactSystem>().contactCount());
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same scene at 1,000 to 16,000 objects: the time per object should stay flat.
void BM_EngineFrameSize(benchmark::State& state) {
    World w;
    buildBusyScene(w, static_cast<int>(state.range(0)));
    w.steps(120);
    for (auto _ : state) w.step();
    const auto objects = static_cast<double>(w.objectCount());
    state.counters["objects"] = objects;
    // Seconds per object per frame (with an SI prefix: "15n" is 15 ns).
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrameSize)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

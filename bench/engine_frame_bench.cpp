// One fixed-step frame of a busy synthetic scene, without drawing:
// 1,000 objects, 500 endless back-and-forth tweens, 200 trigger areas of which 50 are on
// moving bodies that move every frame (50 standing contacts), and 100 waiting routines.
// Reports heap allocations per steady-state frame as a counter (it should be 0).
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

void buildBusyScene(World& w) {
    setUpEngine(w);
    constexpr int kObjects = 1000, kGroups = 10, kTools = 50;
    constexpr int kItems = kObjects - kGroups - 1 - kTools;  // the rest of the 1,000
    std::vector<GameObject*> groups;
    for (int g = 0; g < kGroups; ++g)
        groups.push_back(&w.createObject("Group" + std::to_string(g)));
    for (int k = 0; k < kItems; ++k) {
        auto& o = w.createObject("Item" + std::to_string(k),
                                 groups[static_cast<std::size_t>(k % kGroups)]);
        o.transform().setLocalPosition(gridSpot(k));
        if (k < 500)
            tweens(w)
                .moveLocalY(o, o.transform().localPosition().y + 0.2f, 1.0f)
                .setLoopPingPong(-1);
        if (k >= 500 && k < 650) o.add<BoxArea>(Vec2{1, 1});  // 150 layers at rest, apart
        if (k < 100) o.add<Waiter>();
    }
    // 50 tools on moving bodies, each resting on one of the layers.
    auto& tools = w.createObject("Tools");
    for (int i = 0; i < kTools; ++i) {
        auto& t = w.createObject("Tool" + std::to_string(i), &tools);
        t.transform().setLocalPosition(gridSpot(500 + i));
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

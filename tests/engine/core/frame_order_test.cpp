// The order of one frame, as the tour lists it, seen from what each step calls back: one
// frame of a scene that asks for the next one, and the first frame of the scene it loads.
// And a frame asked for from inside a frame, which is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "support/engine/temp_dir.h"

namespace {

using namespace eng;

// What the steps of the frames did, in the order they did it (one per run, in the statics).
//
// Most steps call back (a component's Start, a pointer press, a routine ...) and mark their
// entry. Time, particles and the preference store call nothing: a watch notices that they
// moved at the next mark, and writes its entry just before that mark's.
struct Journal {
    struct Watch {
        std::string entry;
        std::function<bool()> moved;  // since it was last asked
    };
    std::vector<Watch> watches;
    std::vector<std::string> entries;

    void mark(const std::string& entry) {
        for (Watch& w : watches)
            if (w.moved()) entries.push_back(w.entry);
        entries.push_back(entry);
    }
};

Journal& journal(World& w) {
    return w.statics<Journal>();
}

// Whether the root canvas has been laid out for this screen (a fresh one has not).
struct LayoutProbe : System {
    explicit LayoutProbe(World&) {}
    FramePhase phase() const override { return FramePhase::Layout; }
    void step(World& w) override {
        const Canvas* canvas = w.findComponent<Canvas>();
        const Vec2 size = canvas ? canvas->transform().rectSize() * canvas->scaleFactor() : Vec2{};
        const bool laidOut = std::abs(size.x - 1920) < 0.5f && std::abs(size.y - 1080) < 0.5f;
        journal(w).mark(laidOut ? "canvases laid out" : "Layout phase without the canvas laid out");
    }
};

struct DrawProbe : System {
    explicit DrawProbe(World&) {}
    FramePhase phase() const override { return FramePhase::Draw; }
    void step(World& w) override { journal(w).mark("draw"); }
};

// Marks its object's destruction.
struct Doomed : Component {
    ENG_COMPONENT(Doomed)
    void OnDestroy() override { journal(world()).mark("destroyed"); }
};

// Does something for every step of the frame and marks it when it comes back: its routines
// wait a moment or for the end of the frame, its call is scheduled a moment on, its tween
// lasts a moment; each starts again when it has run. Each Update presses the animator's
// trigger, sets a preference, destroys the doomed object and asks for the next scene.
struct Probe : Component {
    ENG_COMPONENT(Probe)
    std::string nextScene;  // "" loads none
    Ref<GameObject> doomed;

    bool handlesPointer() const override { return true; }
    void Awake() override {
        expose("Pulse", [this] { mark("animator event"); });
    }
    void OnEnable() override {
        StartCoroutine(waitAMoment(), "waitAMoment");
        StartCoroutine(waitForTheEnd(), "waitForTheEnd");
        scheduleCall();
        startTween();
    }
    void Start() override { mark("Start"); }
    void OnPointerDown(const PointerEventData&) override { mark("input"); }
    void OnTriggerEnter2D(const Contact&) override { mark("contact"); }
    void Update() override {
        mark("Update");
        gameObject().get<Animator>()->SetTrigger("Go");
        world().system<Prefs>().setInt("frames", static_cast<int>(world().time().frameCount()));
        if (GameObject* d = doomed.get()) world().destroy(*d);
        if (!nextScene.empty()) world().loadScene(nextScene);
    }

    void mark(const std::string& entry) { journal(world()).mark(entry); }
    Routine waitAMoment() {
        for (;;) {
            co_await WaitForSeconds{0.001};
            mark("routine");
        }
    }
    Routine waitForTheEnd() {
        for (;;) {
            co_await WaitForEndOfFrame{};
            mark("end-of-frame routine");
        }
    }
    void scheduleCall() {
        Invoke("Call", 0.001, [this] {
            mark("scheduled call");
            scheduleCall();
        });
    }
    void startTween() {
        tweens(world()).scale(gameObject(), {1, 1, 1}, 0.001f).setOnComplete(bind([this] {
            mark("tween completion");
            startTween();
        }));
    }
};

// A camera, a canvas and, on it, the probe (picture, moving box area, animator, particles)
// over a second box area; and the object the probe destroys. `x`: where the probe lies from
// the canvas centre.
ParticleSystem& buildProbeScene(World& w, float x, std::string nextScene) {
    auto& cam = w.createObject("Main Camera").add<Camera>();
    auto& canvasObj = w.createObject("Canvas");
    canvasObj.transform().makeRect();
    auto& canvas = canvasObj.add<Canvas>();
    canvas.worldCamera = &cam;
    auto ui = [&](std::string name) -> GameObject& {
        auto& o = w.createObject(std::move(name), &canvasObj);
        o.transform().makeRect();
        o.transform().setSizeDelta({100, 100});
        o.transform().setAnchoredPosition({x, 0});
        return o;
    };
    auto& probeObj = ui("Probe");
    probeObj.add<Picture>();
    probeObj.add<MovingBody>();
    probeObj.add<BoxArea>(Vec2{100, 100});
    AnimatorController pulse;
    pulse.state("Idle", ClipBuilder("Idle", 0));
    pulse.state("Pulse", ClipBuilder("Pulse", 1).event(0, "Pulse"));
    pulse.transitionFromAny("Pulse").onTrigger("Go");
    probeObj.add<Animator>(pulse);
    auto& particles = probeObj.add<ParticleSystem>();
    particles.looping = true;
    particles.playOnAwake = true;
    auto& probe = probeObj.add<Probe>();
    probe.nextScene = std::move(nextScene);
    // Kept on load, so only its own destruction (not the next scene load) can destroy it.
    auto& doomed = w.createObject("Doomed");
    w.keepOnLoad(doomed);
    doomed.add<Doomed>();
    probe.doomed = &doomed;
    ui("Target").add<BoxArea>(Vec2{100, 100});
    return particles;
}

TEST(FrameOrder, EveryStepOfAFrameAndOfTheFrameAfterASceneLoadComesInTheDocumentedOrder) {
    prefs_test::TempDir dir;
    World w;
    setUpEngine(w);
    w.system<LayoutProbe>();
    w.system<DrawProbe>();
    w.setDrawing(true);
    ASSERT_TRUE(w.system<Prefs>().open(dir.path));

    // The particles watched are the current scene's.
    Ref<ParticleSystem> particles;
    w.scenes().add("First",
                   [&](World& world) { particles = &buildProbeScene(world, -300, "Second"); });
    w.scenes().add("Second", [&](World& world) {
        journal(world).mark("scene load");
        particles = &buildProbeScene(world, 300, "");
    });

    Journal& j = journal(w);
    Ticks lastTime = w.time().now();
    j.watches.push_back({"time advances", [&] {
                             const bool moved = w.time().now() != lastTime;
                             lastTime = w.time().now();
                             return moved;
                         }});
    const ParticleSystem* lastSystem = nullptr;
    double lastParticleTime = 0;
    j.watches.push_back({"particles move", [&] {
                             const ParticleSystem* p = particles.get();
                             const double t = p ? p->time() : 0;
                             const bool moved = p && p == lastSystem && t != lastParticleTime;
                             lastSystem = p;
                             lastParticleTime = t;
                             return moved;
                         }});
    bool wasPending = false;
    j.watches.push_back({"preferences committed", [&] {
                             const bool pending = w.system<Prefs>().pending();
                             const bool committed = wasPending && !pending;
                             wasPending = pending;
                             return committed;
                         }});

    ASSERT_TRUE(w.loadSceneNow("First"));
    ScriptedInput finger(w);
    finger.down({960 - 300, 540});  // on the first scene's probe
    w.step();
    finger.down({960 + 300, 540}, 1);  // another finger, on the second scene's probe
    w.step();

    const std::vector<std::string> frame = {
        "time advances",         // 1
        "canvases laid out",     // 2
        "Start",                 // 2
        "input",                 // 3
        "contact",               // 4
        "Update",                // 5
        "routine",               // 6
        "scheduled call",        // 6
        "tween completion",      // 7
        "animator event",        // 8
        "particles move",        // 8
        "end-of-frame routine",  // 9
        "destroyed",             // 10
    };
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), {"scene load", "preferences committed", "draw"});  // 10-12
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), {"preferences committed", "draw"});
    EXPECT_EQ(j.entries, expected);
    EXPECT_EQ(w.activeSceneName(), "Second");
    j.watches.clear();  // they read this test's locals, which go before the world
}

// Calls World::step from one of its callbacks, and notes that the callback went on after it.
struct Stepper : Component {
    ENG_COMPONENT(Stepper)
    enum class From { Start, Update, Routine, ScheduledCall, EndOfFrame } from = From::Update;
    int returned = 0;

    void OnEnable() override {
        if (from == From::Routine) StartCoroutine(stepAfterAMoment(), "stepAfterAMoment");
        if (from == From::EndOfFrame) StartCoroutine(stepAtTheEnd(), "stepAtTheEnd");
        if (from == From::ScheduledCall) Invoke("Step", 0.001, [this] { stepNow(); });
    }
    void Start() override {
        if (from == From::Start) stepNow();
    }
    void Update() override {
        if (from == From::Update && returned == 0) stepNow();
    }
    void stepNow() {
        world().step();
        ++returned;
    }
    Routine stepAfterAMoment() {
        co_await WaitForSeconds{0.001};
        stepNow();
    }
    Routine stepAtTheEnd() {
        co_await WaitForEndOfFrame{};
        stepNow();
    }
};

TEST(FrameOrder, AFrameAskedForFromInsideAFrameIsRefusedWithALogLine) {
    using From = Stepper::From;
    const struct {
        const char* name;
        From from;
    } cases[] = {
        {"Start", From::Start},
        {"Update", From::Update},
        {"a routine", From::Routine},
        {"a scheduled call", From::ScheduledCall},
        {"an end-of-frame routine", From::EndOfFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& o = w.createObject("Stepper");
        o.SetActive(false);
        auto& stepper = o.add<Stepper>();
        stepper.from = c.from;
        o.SetActive(true);
        w.step();
        EXPECT_EQ(w.time().frameCount(), 1u);  // the inner frame did not run
        EXPECT_EQ(stepper.returned, 1);        // the callback went on after the refused call
        const auto log = w.log().messages();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("from inside a frame"), std::string::npos) << log[0];
        EXPECT_FALSE(w.inFrame());
        w.step();  // the next frame runs as usual
        EXPECT_EQ(w.time().frameCount(), 2u);
    }
}

}  // namespace

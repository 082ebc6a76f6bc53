/*
 * Plays particle systems in real worlds and checks counts, positions and velocities after exact
 * numbers of frames. Settings are plain fields written before Play or Emit; after Play the
 * particles appear as the world steps, at 60 steps to the second. Three states are told apart:
 * emitting; playing, which lasts until the particles are gone unless Stop is called; and alive,
 * which also covers particles left over after Stop. Expected numbers are worked out from rate,
 * lifetime and step length.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using namespace eng;

// Ranges for speed, lifetime and colour make two bursts differ unless their random sequences
// match. Nothing plays until the caller asks for it.
ParticleSystem& confetti(World& w, std::string name = "Confetti") {
    auto& obj = w.createObject(std::move(name));
    auto& p = obj.add<ParticleSystem>();
    p.bursts = {{0, 20}};
    p.startSpeed = {100, 300};
    p.startLifetime = {0.5f, 1.0f};
    p.spread = 90;
    p.shapeRadius = 10;
    p.startColor = {1, 0, 0, 1};
    p.startColor2 = {0, 0, 1, 1};
    return p;
}

// Flattens position, velocity, lifetime and red of each particle in storage order. The vectors are
// compared exactly, so equal means the same floats, not close ones.
std::vector<float> snapshot(const ParticleSystem& p) {
    std::vector<float> out;
    for (const auto& q : p.particles()) {
        out.insert(out.end(),
                   {q.position.x, q.position.y, q.velocity.x, q.velocity.y, q.lifetime, q.color.r});
    }
    return out;
}

TEST(ParticleSystem, BurstIsTheSameForTheSameSeedAndExpires) {
    World a(WorldConfig{.seed = 7});
    World b(WorldConfig{.seed = 7});
    World c(WorldConfig{.seed = 8});
    for (World* w : {&a, &b, &c}) confetti(*w).Play();
    for (World* w : {&a, &b, &c}) w->steps(10);
    auto& pa = *a.find("Confetti")->get<ParticleSystem>();
    auto& pb = *b.find("Confetti")->get<ParticleSystem>();
    auto& pc = *c.find("Confetti")->get<ParticleSystem>();
    EXPECT_EQ(pa.particleCount(), 20u);
    EXPECT_EQ(snapshot(pa), snapshot(pb));
    EXPECT_NE(snapshot(pa), snapshot(pc));

    // Lifetimes lie in [0.5, 1] s: some are gone by 0.75 s, all by 1 s; then it stops.
    a.runSeconds(0.75 - 10 / 60.0);
    EXPECT_LT(pa.particleCount(), 20u);
    EXPECT_GT(pa.particleCount(), 0u);
    EXPECT_TRUE(pa.isPlaying());
    // Ten steps and the run above already make 0.75 s, so this brings the world to 1 s, the
    // longest lifetime.
    a.runSeconds(0.25);
    EXPECT_EQ(pa.particleCount(), 0u);
    EXPECT_FALSE(pa.isPlaying());

    // Played again, the burst comes again.
    pa.Play();
    a.step();
    EXPECT_EQ(pa.particleCount(), 20u);
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesLiveOut) {
    World w;
    auto& obj = w.createObject("Shower");
    auto& p = obj.add<ParticleSystem>();
    p.looping = true;
    p.rateOverTime = 60;
    p.startLifetime = 0.5f;
    p.Play();
    w.runSeconds(1);
    EXPECT_EQ(p.particleCount(), 29u);  // one per frame, each seen for 29 frames
    EXPECT_TRUE(p.isPlaying());

    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isAlive());
    w.steps(10);
    // Ten frames without new particles remove the ten oldest: 29 - 10 = 19.
    EXPECT_EQ(p.particleCount(), 19u);
    w.steps(19);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isAlive());

    p.Play();
    w.steps(5);
    EXPECT_EQ(p.particleCount(), 5u);
    // Clear removes the particles but does not stop playing, the reverse of Stop.
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_TRUE(p.isPlaying());
}

TEST(ParticleSystem, NonLoopingCycleEndsAndLoopingBurstsRepeat) {
    World w;
    auto& once = w.createObject("Once").add<ParticleSystem>();
    once.duration = 0.5f;
    once.rateOverTime = 10;
    once.startLifetime = 1;
    auto& loop = w.createObject("Loop").add<ParticleSystem>();
    loop.duration = 0.5f;
    loop.looping = true;
    // The second burst fires at 0.25 s and again 0.1 s later, two particles each time, so one
    // cycle gives 3 + 2 + 2 = 7. The lifetime of 10 s keeps them all for counting.
    loop.bursts = {{0, 3}, {0.25f, 2, 2, 0.1f}};
    loop.startLifetime = 10;
    loop.maxParticles = 1000;
    once.Play();
    loop.Play();

    w.runSeconds(0.5);
    EXPECT_EQ(once.particleCount(), 5u);
    EXPECT_FALSE(once.isEmitting());
    EXPECT_TRUE(once.isPlaying());  // until its particles are gone
    EXPECT_EQ(loop.particleCount(), 7u);
    w.runSeconds(1.5);
    EXPECT_EQ(loop.particleCount(), 28u);  // four cycles of 3 + 2 + 2
    EXPECT_EQ(once.particleCount(), 0u);
    EXPECT_FALSE(once.isPlaying());

    // A bin's burst played again while the last one still flies starts a new cycle.
    auto& bin = w.createObject("Bin").add<ParticleSystem>();
    bin.bursts = {{0, 6}};
    bin.startLifetime = 2;
    bin.Play();
    // 70 frames are about 1.17 s, short of the 2 s lifetime: the first six are still there when
    // the next six are added.
    w.steps(70);
    ASSERT_TRUE(bin.isPlaying());
    bin.Play();
    w.step();
    EXPECT_EQ(bin.particleCount(), 12u);
}

TEST(ParticleSystem, MotionWithGravityInLocalAndWorldSpace) {
    World w;
    auto& local = w.createObject("Local").add<ParticleSystem>();
    auto& world = w.createObject("World").add<ParticleSystem>();
    for (ParticleSystem* p : {&local, &world}) {
        p->startSpeed = 100;
        p->direction = 0;
        p->gravity = {0, -100};
        p->startLifetime = 5;
        p->transform().setLocalPosition({50, 0, 0});
    }
    // Positions now include the emitter's own x of 50, so after one second at speed 100 this
    // system reads 150 where the local one reads 100.
    world.space = SimulationSpace::World;
    local.Emit(1);
    world.Emit(1);
    w.runSeconds(1);
    // Semi-implicit steps: v grows first, then moves; y = -100 * (1 + ... + 60) / 3600.
    EXPECT_NEAR(local.particles()[0].position.x, 100.0f, 1e-3);
    // The sum 1 + ... + 60 is 1830, giving about -50.83; steps that moved before accelerating
    // would sum to 1770 and end near -49.17.
    EXPECT_NEAR(local.particles()[0].position.y, -100.0f * 1830 / 3600, 1e-3);
    EXPECT_NEAR(world.particles()[0].position.x, 150.0f, 1e-3);  // born at the emitter
    EXPECT_NEAR(world.particles()[0].velocity.y, -100.0f, 1e-3);
}

TEST(ParticleSystem, TimeScaleZeroFreezesParticles) {
    World w;
    auto& p = confetti(w);
    p.Play();
    w.step();
    const auto before = snapshot(p);
    w.time().setTimeScale(0);
    w.steps(30);
    EXPECT_EQ(snapshot(p), before);
    w.time().setTimeScale(1);
    w.step();
    EXPECT_NE(snapshot(p), before);
}

TEST(ParticleSystem, FixedCapacityNeverReallocates) {
    World w;
    auto& obj = w.createObject("Hair");
    auto& p = obj.add<ParticleSystem>();
    p.maxParticles = 50;
    p.looping = true;
    p.rateOverTime = 600;
    // 600 a second for 0.2 s would keep about 120 alive, well above the capacity of 50, so the
    // limit is under pressure throughout.
    p.startLifetime = 0.2f;
    p.Play();
    w.step();
    const Particle* storage = p.particles().data();
    for (int i = 0; i < 120; ++i) {
        w.step();
        ASSERT_EQ(p.particles().data(), storage);
        ASSERT_LE(p.particleCount(), 50u);
    }
    p.Emit(100);  // up to the capacity, no more
    EXPECT_EQ(p.particleCount(), 50u);
    EXPECT_EQ(p.particles().data(), storage);
}

TEST(ParticleSystem, PlayOnAwakeAndDeactivation) {
    World w;
    auto& obj = w.createObject("Sparkle");
    // Deactivated before the component is added, so playOnAwake and the burst set afterwards are
    // in place by the time the object is activated.
    obj.SetActive(false);
    auto& p = obj.add<ParticleSystem>();
    p.playOnAwake = true;
    p.bursts = {{0, 4}};
    p.startLifetime = 5;
    EXPECT_FALSE(p.isPlaying());
    obj.SetActive(true);
    EXPECT_TRUE(p.isPlaying());
    // Playing starts with the activation itself, but the burst needs a step.
    w.step();
    EXPECT_EQ(p.particleCount(), 4u);

    obj.SetActive(false);  // gone with the object
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isPlaying());
    obj.SetActive(true);
    w.step();
    EXPECT_EQ(p.particleCount(), 4u);
}

}  // namespace

/*
 * Emits particles, ages and moves them, and drops the dead. ParticleSimulation::step picks scaled
 * or real time for each enabled system and calls simulate, which runs the emission clock through
 * bursts and rate, has spawn create what is due, then updates the particles. Play resets the clock
 * and sets the flags simulate reads; Emit goes straight to spawn and needs no Play. Awake
 * registers the system, without which it is not stepped.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
constexpr double kTimeSlack = 1e-9;  // sums of 1/60 s fall a hair short of round seconds
constexpr int kMaxCyclesPerFrame = 16;
constexpr float kAgeSlack = 1e-5f;  // ages are float sums of 1/60 s

float draw(Random& r, FloatRange v) {
    return v.min == v.max ? v.min : r.range(v.min, v.max);
}

Color mix(Color a, Color b, float u) {
    return {lerp(a.r, b.r, u), lerp(a.g, b.g, u), lerp(a.b, b.b, u), lerp(a.a, b.a, u)};
}
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void ParticleSystem::Awake() {
    world().system<ParticleSimulation>().add(*this);
    reserve();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::reserve() {
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Play() {
    if (isEmitting()) return;
    reserve();
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    freshCycle_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    reserve();
    spawn(count);
}

void ParticleSystem::spawn(int count) {
    // Signed arithmetic, so a maxParticles lowered below the live count gives 0 rather than
    // wrapping. With 195 of 200 alive, a count of 10 spawns 5 and the other 5 are dropped.
    const auto room = static_cast<int>(
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(maxParticles) -
                                        static_cast<std::ptrdiff_t>(particles_.size())));
    count = std::min(count, room);
    if (count <= 0) return;
    Random& rng = world().random();
    const bool inWorld = space == SimulationSpace::World;
    const Affine m = inWorld ? transform().localToWorld() : Affine{};
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle =
            (direction + (spread != 0 ? rng.range(-spread / 2, spread / 2) : 0)) * kDegToRad;
        const float speed = draw(rng, startSpeed);
        Vec2 velocity{std::cos(angle) * speed, std::sin(angle) * speed};
        Vec2 offset{};
        if (shapeRadius > 0) {
            // The square root spreads births evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            const float r = shapeRadius * std::sqrt(rng.value01());
            const float a = rng.range(0.0f, 360.0f) * kDegToRad;
            offset = {std::cos(a) * r, std::sin(a) * r};
        }
        p.position = inWorld ? m.apply(offset) : offset;
        p.velocity = inWorld ? m.applyVector(velocity) : velocity;
        // Kept above zero because simulate divides age by lifetime.
        p.lifetime = std::max(1e-4f, draw(rng, startLifetime));
        p.startSize = draw(rng, startSize);
        p.size = p.startSize;
        p.rotation = draw(rng, startRotation);
        p.startColor =
            startColor == startColor2 ? startColor : mix(startColor, startColor2, rng.value01());
        p.color = p.startColor;
        particles_.push_back(p);
    }
}

// The window leaves out its start and takes in its end, so a burst on a frame boundary fires once;
// inclusive lets a burst at 0 fire as a cycle starts. Time 0.5, interval 0.25 and 3 cycles fall
// due at 0.5, 0.75 and 1.
void ParticleSystem::emitBursts(double from, double to, bool inclusive) {
    for (const auto& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            const double t = static_cast<double>(b.time) + static_cast<double>(c) * b.interval;
            const bool due = (inclusive ? t >= from - kTimeSlack : t > from + kTimeSlack) &&
                             t <= to + kTimeSlack;
            if (due) spawn(b.count);
        }
}

void ParticleSystem::simulate(double seconds) {
    // Emission first.
    if (isEmitting()) {
        double from = time_;
        double to = time_ + seconds;
        const double cycle = std::max(0.0, static_cast<double>(duration));
        for (int n = 0; n < kMaxCyclesPerFrame; ++n) {
            const double end = std::min(to, cycle);
            emitBursts(from, end, freshCycle_);
            freshCycle_ = false;
            // At 90 per second, a frame of 1/60 s owes 1.5: the first spawns 1 and carries 0.5,
            // the next spawns 2.
            rateCarry_ += static_cast<double>(rateOverTime) * std::max(0.0, end - from);
            const auto whole = static_cast<int>(std::floor(rateCarry_ + kTimeSlack));
            rateCarry_ = std::max(0.0, rateCarry_ - whole);
            spawn(whole);
            if (to < cycle - kTimeSlack) break;
            if (!looping || cycle <= 0) {
                emitting_ = false;  // the cycle is over; playing until its particles are gone
                to = cycle;
                break;
            }
            // The overshoot goes into the next cycle: with duration 1, a frame that reaches 1.25
            // runs on from 0 to 0.25.
            from = 0;
            to -= cycle;
            freshCycle_ = true;
            // Landing on the cycle's end leaves freshCycle_ set, so the next frame fires the burst
            // at 0.
            if (to <= kTimeSlack) break;
        }
        time_ = to;
    }
    const auto dt = static_cast<float>(seconds);
    // Then age and move everything, the newborn too (they were born during this frame);
    // the dead drop out, the others keep their order.
    std::size_t kept = 0;
    // kept never passes i, so survivors are packed in place without overwriting unread ones.
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime - kAgeSlack) continue;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        const float u = p.age / p.lifetime;
        // Worked out from the start size, so the scaling does not compound: size 10 with
        // endSizeScale 0.5 is 7.5 at half life.
        p.size = p.startSize * lerp(1.0f, endSizeScale, u);
        p.color = times(p.startColor, mix(Color{1, 1, 1, 1}, endColor, u));
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSimulation::step(World& world) {
    const double scaled = ticksToSeconds(world.time().delta());
    const double real = ticksToSeconds(world.time().realDelta());
    // The count is fixed up front, so a system added during the pass waits for the next frame.
    const std::size_t n = systems_.size();
    for (std::size_t i = 0; i < n; ++i) {
        ParticleSystem* p = systems_[i];
        if (!p || !p->isActiveAndEnabled()) continue;
        const double dt = p->unscaledTime ? real : scaled;
        if (dt <= 0) continue;  // frozen
        p->simulate(dt);
    }
    if (holes_) {
        std::erase(systems_, nullptr);
        holes_ = false;
    }
}

void ParticleSimulation::onComponentDestroyed(Component& c) {
    for (auto& p : systems_)
        if (p == &c) {
            // Nulled rather than erased, so indexes stay valid if this happens during step, which
            // erases the holes at its end.
            p = nullptr;
            holes_ = true;
        }
}

std::size_t ParticleSimulation::size() const {
    return static_cast<std::size_t>(
        std::count_if(systems_.begin(), systems_.end(), [](const ParticleSystem* p) { return p; }));
}

}  // namespace eng

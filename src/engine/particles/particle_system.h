// Particle systems: bursts and streams of small sprites (water, hair clippings, confetti).
//
// What a system looks like is scene content: the fields below are authored with the scene.
// Play starts emitting; Stop stops emitting and lets the particles alive live out their
// lifetime; Clear removes them. Particles move in scaled time (frozen at time scale 0) in
// the Animation phase of the frame, with the run's random source, and are kept as plain data
// that the renderer draws. A system holds at most `maxParticles`; their storage is reserved
// when it plays, so a running system allocates nothing per frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/picture.h"

namespace eng {

// A value drawn uniformly between min and max each time it is used.
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into the system's cycle
    int count = 10;
    int cycles = 1;      // how many times it repeats
    float interval = 0;  // seconds between repeats
};

// Where positions and velocities live: the emitter's own space (particles follow it), or
// world space (particles stay where they were born when the emitter moves).
enum class SimulationSpace : std::uint8_t { Local, World };

struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;  // units per second
    float age = 0;  // seconds
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    float rotation = 0;  // degrees
    Color startColor;
    Color color;
};

class ParticleSystem : public Graphic {
  public:
    ENG_COMPONENT(ParticleSystem)

    // --- authored
    float duration = 1;        // seconds of one cycle of emission
    bool looping = false;      // cycles without end until stopped
    bool playOnAwake = false;  // plays each time it is enabled
    FloatRange startLifetime{1};
    FloatRange startSpeed{100};
    FloatRange startSize{10};
    FloatRange startRotation{0};
    Color startColor{1, 1, 1, 1};
    Color startColor2{1, 1, 1, 1};  // each particle's colour lies between the two
    Color endColor{1, 1, 1, 1};     // multiplies the colour at the end of a particle's life
    float endSizeScale = 1;         // multiplies the size at the end of a particle's life
    Vec2 gravity{0, 0};             // acceleration, in the simulation space's units
    float rateOverTime = 0;         // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float direction = 90;   // degrees of the emission direction in the emitter's space
    float spread = 0;       // degrees: directions lie within direction ± spread / 2
    float shapeRadius = 0;  // particles are born within this radius of the emitter
    int maxParticles = 200;
    SimulationSpace space = SimulationSpace::Local;
    bool unscaledTime = false;
    SpriteId sprite;  // drawn for every particle ("" draws a plain dot)

    // --- control
    // Starts emitting from the start of a cycle; a system still emitting goes on as it is
    // (one whose cycle is over but whose particles live starts a new cycle).
    void Play();
    // Stops emitting; the particles alive live out their lifetime.
    void Stop();
    // Removes every particle (emission goes on if it is playing).
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Emitting (until Stop, or until a non-looping cycle ends and its particles are gone).
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }
    double time() const { return time_; }  // seconds into the current cycle

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Run by ParticleSimulation each frame.
    void simulate(double seconds);

  private:
    void reserve();
    void spawn(int count);
    void emitBursts(double from, double to, bool inclusive);

    std::vector<Particle> particles_;
    double time_ = 0;       // seconds into the current cycle
    double rateCarry_ = 0;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool freshCycle_ = true;  // a burst at the cycle's start is due
};

// Runs every particle system once per frame (Animation phase), in creation order.
class ParticleSimulation : public System {
  public:
    explicit ParticleSimulation(World&) {}
    FramePhase phase() const override { return FramePhase::Animation; }
    void step(World& world) override;
    void onComponentDestroyed(Component& c) override;

    void add(ParticleSystem& p) { systems_.push_back(&p); }
    std::size_t size() const;

  private:
    std::vector<ParticleSystem*> systems_;
    bool holes_ = false;
};

}  // namespace eng

// A subsystem of the world (tweens, contacts, input, animation, drawing data ...).
//
// Each system says in which phase of the frame it runs; the world calls the phases in the
// fixed order below and tells every system when objects and components go away.
#pragma once

#include <cstdint>

namespace eng {

class GameObject;
class Component;
class World;

// The order of one frame. Lower runs first.
enum class FramePhase : std::uint8_t {
    Layout = 0,  // canvases laid out for the screen, before Start and everything else
    // (Start of components enabled since the last frame runs here)
    Input = 1,     // pointer events
    Contacts = 2,  // trigger-area begin and end
    // (per-frame updates of components run here)
    // (due routines and scheduled calls run here)
    Tweens = 3,
    Animation = 4,  // animators and particles
    // (end-of-frame routines run here)
    EndOfFrame = 5,  // after destruction and scene loads: commits (preferences) and bookkeeping
    Draw = 6,
};

class System {
  public:
    virtual ~System() = default;
    virtual FramePhase phase() const = 0;
    virtual void step(World& world) = 0;
    // Whether it also runs while the world is held (World::setHeld): those serving what
    // covers the game then (layout runs always; input, drawing, the ad network ...).
    virtual bool runsWhileHeld() const { return false; }
    // An object is about to be freed (its components' OnDestroy have run).
    virtual void onObjectDestroyed(GameObject&) {}
    // A component is about to be freed.
    virtual void onComponentDestroyed(Component&) {}
};

}  // namespace eng

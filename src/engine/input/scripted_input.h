// A scripted finger (or mouse) for tests and the bot.
//
// It hands raw events to the InputSystem exactly as the window does, so pointer events and
// the polled state both see it as a player's touch. Two layers:
//  - down/moveTo/up/cancel queue one raw event for the next frame and step nothing, so
//    several fingers can act within the same frame;
//  - press/move/hold/release/tap/drag also step the world: one frame for a press or a
//    release, one frame per step of a move.
// Screen pixels, (0, 0) at the bottom left. Finger kMouse is the left mouse button; any
// other number is a touch (the platform's finger id, not the small touch index).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;
class InputSystem;
class GameObject;

class ScriptedInput {
  public:
    static constexpr int kMouse = -1;

    explicit ScriptedInput(World& world);

    // --- queued for the next frame, no stepping
    void down(Vec2 at, int finger = kMouse);
    void moveTo(Vec2 to, int finger = kMouse);
    void up(int finger = kMouse);
    void cancel(int finger = kMouse);

    // --- stepping the world
    void press(Vec2 at, int finger = kMouse);                 // down, one frame
    void move(Vec2 to, int frames = 1, int finger = kMouse);  // straight line, one step a frame
    void hold(int frames, int finger = kMouse);               // frames without an event
    void release(int finger = kMouse);                        // up where it is, one frame
    void tap(Vec2 at, int finger = kMouse);                   // press, release
    void drag(Vec2 from, Vec2 to, int frames = 10, int finger = kMouse);  // press, move, release

    // --- by object: where it appears on the screen now (see screenPointOf)
    Vec2 screenPointOf(const GameObject& object);
    void tap(const GameObject& object, int finger = kMouse);
    void drag(const GameObject& object, Vec2 to, int frames = 10, int finger = kMouse);
    void drag(const GameObject& object, const GameObject& onto, int frames = 10,
              int finger = kMouse);

    bool isDown(int finger = kMouse) const;
    Vec2 position(int finger = kMouse) const;

  private:
    struct Finger {
        int id = kMouse;
        Vec2 position;
        bool down = false;
    };
    Finger& finger(int id);

    World* world_;
    InputSystem* input_;
    std::vector<Finger> fingers_;
};

}  // namespace eng

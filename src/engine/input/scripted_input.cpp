/*
 * Turns scripted gestures into raw pointer events for the InputSystem and records, per finger, the
 * last position and whether it is down. The queuing calls update that record and push events; the
 * stepping calls build on them and then step the world, which handles what was queued. A finger
 * must go down before it can go up, and it goes up at its recorded position.
 */
#include "engine/input/scripted_input.h"

#include <string>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_util.h"

namespace eng {

ScriptedInput::ScriptedInput(World& world) : world_(&world), input_(&world.system<InputSystem>()) {}

// Adds an unknown id as a finger that is up at (0, 0). The reference holds only until another id
// is added, since push_back may move the elements.
ScriptedInput::Finger& ScriptedInput::finger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return f;
    fingers_.push_back(Finger{id, {}, false});
    return fingers_.back();
}

bool ScriptedInput::isDown(int id) const {
    for (const Finger& f : fingers_)
        if (f.id == id) return f.down;
    return false;
}

Vec2 ScriptedInput::position(int id) const {
    for (const Finger& f : fingers_)
        if (f.id == id) return f.position;
    return {};
}

void ScriptedInput::down(Vec2 at, int id) {
    Finger& f = finger(id);
    if (f.down) {
        world_->log().write("ScriptedInput: finger " + std::to_string(id) + " is already down");
        return;
    }
    f.down = true;
    f.position = at;
    if (id == kMouse) {
        input_->mouseMove(at);
        input_->mouseDown(at);
    } else {
        input_->touchBegan(id, at);
    }
}

void ScriptedInput::moveTo(Vec2 to, int id) {
    Finger& f = finger(id);
    f.position = to;
    // The mouse moves with its button up too; a touch that is up only has its position recorded.
    if (id == kMouse)
        input_->mouseMove(to);
    else if (f.down)
        input_->touchMoved(id, to);
}

void ScriptedInput::up(int id) {
    Finger& f = finger(id);
    if (!f.down) {
        world_->log().write("ScriptedInput: finger " + std::to_string(id) + " is not down");
        return;
    }
    f.down = false;
    if (id == kMouse)
        input_->mouseUp(f.position);
    else
        input_->touchEnded(id, f.position);
}

void ScriptedInput::cancel(int id) {
    Finger& f = finger(id);
    if (!f.down) return;
    f.down = false;
    // The mouse has no raw cancel event, so its cancel is an ordinary release.
    if (id == kMouse)
        input_->mouseUp(f.position);
    else
        input_->touchCancelled(id, f.position);
}

void ScriptedInput::press(Vec2 at, int id) {
    down(at, id);
    world_->step();
}

void ScriptedInput::move(Vec2 to, int frames, int id) {
    if (frames < 1) frames = 1;
    // Copied before the loop, as moveTo overwrites the recorded position. From x = 0 to 100 in 4
    // frames the stops are 25, 50, 75 and 100.
    const Vec2 from = finger(id).position;
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        moveTo({lerp(from.x, to.x, t), lerp(from.y, to.y, t)}, id);
        world_->step();
    }
}

void ScriptedInput::hold(int frames, int) {
    world_->steps(frames);
}

void ScriptedInput::release(int id) {
    up(id);
    world_->step();
}

void ScriptedInput::tap(Vec2 at, int id) {
    press(at, id);
    release(id);
}

void ScriptedInput::drag(Vec2 from, Vec2 to, int frames, int id) {
    press(from, id);
    move(to, frames, id);
    release(id);
}

Vec2 ScriptedInput::screenPointOf(const GameObject& object) {
    input_->layout();
    return eng::screenPointOf(object);
}

void ScriptedInput::tap(const GameObject& object, int id) {
    tap(screenPointOf(object), id);
}

void ScriptedInput::drag(const GameObject& object, Vec2 to, int frames, int id) {
    drag(screenPointOf(object), to, frames, id);
}

void ScriptedInput::drag(const GameObject& object, const GameObject& onto, int frames, int id) {
    // Both points are taken before the press, so a target that moves during the drag is not
    // followed.
    const Vec2 from = screenPointOf(object);
    drag(from, screenPointOf(onto), frames, id);
}

}  // namespace eng

// Small checked steps that every tool and layer script takes on the scene objects it is
// handed: the touching tool's drag component, an entry of a manager's list, a child, a
// picture, a box trigger area, the sound manager. Each one writes a line to the debug log
// and skips the step when what it needs is missing, so a short list or a missing child in a
// scene never turns into a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace eng {
class Picture;
class World;
}  // namespace eng

namespace game {

class MyDragScript;

namespace tools {

// "who: what" in the debug log of the object's world.
void report(const eng::GameObject& where, std::string_view who, std::string_view what);

// The drag component on `tool`, or nullptr with a line in the log.
MyDragScript* dragOf(const eng::GameObject& tool, std::string_view who);

// A touching tool first reaching its target: its shadow stays hidden from now on and it
// stays where the player lets it go.
void keepWhereLetGo(const eng::GameObject& tool, std::string_view who, bool clearShadow = true);

// Entry `index` of a list of scene objects, or nullptr (logged: past the end, or not set).
eng::GameObject* entry(const std::vector<eng::Ref<eng::GameObject>>& list, int index,
                       std::string_view field, const eng::GameObject& where, std::string_view who);

// Activates or deactivates entry `index` (checked as above).
void setEntryActive(const std::vector<eng::Ref<eng::GameObject>>& list, int index, bool on,
                    std::string_view field, const eng::GameObject& where, std::string_view who);

// Child `index` of `parent`, or nullptr with a line in the log.
eng::GameObject* childOf(const eng::GameObject* parent, std::size_t index, std::string_view who);

// The picture on `object` (nullptr object or no picture: nullptr with a line in the log).
eng::Picture* pictureOn(const eng::GameObject* object, std::string_view who);

// Switches the box trigger area on `object` (logged when there is none).
void setBox(const eng::GameObject* object, bool on, std::string_view who);

// Activates or deactivates a referenced object (logged when the reference is empty).
void setActive(const eng::Ref<eng::GameObject>& object, bool on, std::string_view field,
               const eng::GameObject& where, std::string_view who);

// Sounds through the run's sound manager (logged and skipped when there is none).
void toolSound(eng::World& world, int index, bool on);
void oneShot(eng::World& world, int index);

// Restarts the tween preset `id` on an object (nothing for nullptr; no such preset is logged).
void restart(eng::GameObject* object, std::string_view id);

std::string indexed(std::string_view field, int index);

}  // namespace tools
}  // namespace game

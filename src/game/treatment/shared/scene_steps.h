// The small scene operations both treatment managers are made of, each checked at use: an
// empty reference, an entry past a list's end or a missing component writes one line to
// the debug log ("Girl_Customer_Manager: _spray.removeable_Items[2] is missing, skipped")
// and the step is skipped.
//
// Lookups (need, entry) write the line; the operations take the looked-up pointer and do
// nothing with nullptr, so a failed lookup is reported once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"

namespace eng {
class Animator;
class ParticleSystem;
class SceneCheck;
}  // namespace eng

namespace game {
class MyDragScript;
}

namespace game::treatment {

// Writes "<owner type>: <what> is missing, skipped".
void missing(const eng::Component& owner, std::string_view what);

// The target of a reference, or nullptr with a line in the log.
template <class T>
T* need(const eng::Component& owner, const eng::Ref<T>& ref, std::string_view field) {
    T* p = ref.get();
    if (!p) missing(owner, field);
    return p;
}

// Entry `index` of a list, or nullptr with a line in the log (past the end, or empty).
template <class T>
T* entry(const eng::Component& owner, const std::vector<eng::Ref<T>>& list, long long index,
         std::string_view listName) {
    T* p = (index >= 0 && index < static_cast<long long>(list.size()))
               ? list[static_cast<std::size_t>(index)].get()
               : nullptr;
    if (!p) missing(owner, std::string(listName) + "[" + std::to_string(index) + "]");
    return p;
}

// --- objects and their areas (nullptr: nothing happens)
void setActive(eng::GameObject* obj, bool on);
// Enables or disables the object's box trigger area.
void setBox(const eng::Component& owner, eng::GameObject* obj, bool on, std::string_view field);
// Enables or disables the object's polygon trigger area.
void setPolygon(const eng::Component& owner, eng::GameObject* obj, bool on, std::string_view field);
void setAnimator(const eng::Component& owner, eng::GameObject* obj, bool on,
                 std::string_view field);
void setButton(const eng::Component& owner, eng::GameObject* obj, bool on, std::string_view field);

// Enables or disables the box trigger area of every entry of the list.
void setBoxes(const eng::Component& owner, const std::vector<eng::Ref<eng::GameObject>>& list,
              bool on, std::string_view listName);
// Activates every entry of the list and enables its box trigger area.
void openEach(const eng::Component& owner, const std::vector<eng::Ref<eng::GameObject>>& list,
              std::string_view listName);

// --- tools
MyDragScript* drag(const eng::Component& owner, eng::GameObject* tool, std::string_view field);
// Activating a tool: its drag component's Animbool set, then the component enabled.
void activateTool(const eng::Component& owner, eng::GameObject* tool, std::string_view field);
// Animbool set without enabling the drag component.
void setAnimbool(const eng::Component& owner, eng::GameObject* tool, std::string_view field);
void enableDrag(const eng::Component& owner, eng::GameObject* tool, std::string_view field);
// Sending a tool away: Drag_off(false).
void sendAway(const eng::Component& owner, eng::GameObject* tool, std::string_view field);

// --- tween presets (the engine writes a line when the object has no preset of that id)
void restartPreset(eng::GameObject* obj, std::string_view id);
void playPreset(eng::GameObject* obj, std::string_view id);

// --- the progress bar
void setFill(const eng::Component& owner, const eng::Ref<eng::Picture>& fillbar, float amount);
void addFill(const eng::Component& owner, const eng::Ref<eng::Picture>& fillbar, float amount);

// --- celebration, sound, ads, zoom
// Draws particle_Index uniformly over the bursts and plays that one.
void playRandomBurst(const eng::Component& owner,
                     const std::vector<eng::Ref<eng::ParticleSystem>>& bursts, int& particle_Index);
void playOneShot(const eng::Component& owner, int index);
void stopToolSound(const eng::Component& owner);
// An interstitial with no completion callback and no fake loading.
void askInterstitial(const eng::Component& owner);
// Enables the zoom animator and sets the trigger.
void zoom(const eng::Component& owner, const eng::Ref<eng::Animator>& zoom_Anim,
          std::string_view trigger);

// --- the scene check (the rest of it: field_table.h)
// The tool must be set and carry a MyDragScript.
void requireTool(eng::SceneCheck& check, std::string_view field,
                 const eng::Ref<eng::GameObject>& tool);
// The list must hold at least `count` sprites.
void requireSprites(eng::SceneCheck& check, std::string_view field,
                    const std::vector<eng::SpriteId>& sprites, std::size_t count);

}  // namespace game::treatment

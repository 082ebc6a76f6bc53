/*
 * Turns a missing component, list entry or child into a log line and a null pointer, and builds
 * steps on those lookups that then do nothing. setEntryActive goes through entry and
 * keepWhereLetGo through dragOf, so the checks and messages sit in one place. childOf, pictureOn,
 * setBox and restart take a null object without a word, so in a chain of calls only the lookup
 * that failed first is logged. Nothing is remembered between calls.
 */
#include "game/tools/fade/tool_contact.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/picture.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"

namespace game::tools {

// Only the world of `where` is used. Its path is not added to the line, so a caller that wants the
// object named puts it into `what`, as quoted does.
void report(const eng::GameObject& where, std::string_view who, std::string_view what) {
    where.world().log().write(std::string(who) + ": " + std::string(what));
}

namespace {
// "'<path>'<rest>", built by appending (the one-expression form trips a false warning).
std::string quoted(const eng::GameObject& object, std::string_view rest) {
    std::string out = "'";
    out += object.path();
    out += "'";
    out += rest;
    return out;
}
}  // namespace

// indexed("hair_Style", 1) gives "hair_Style[1]".
std::string indexed(std::string_view field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

MyDragScript* dragOf(const eng::GameObject& tool, std::string_view who) {
    auto* drag = tool.get<MyDragScript>();
    if (!drag) report(tool, who, quoted(tool, " has no MyDragScript, step skipped"));
    return drag;
}

// Repeating this on a later contact changes nothing more, since both writes set fixed values. With
// clearShadow false the shadow flag keeps its value.
void keepWhereLetGo(const eng::GameObject& tool, std::string_view who, bool clearShadow) {
    if (auto* drag = dragOf(tool, who)) {
        if (clearShadow) drag->isShadow = false;
        drag->Position = OnUpPosition::CurrentPosition;
    }
}

eng::GameObject* entry(const std::vector<eng::Ref<eng::GameObject>>& list, int index,
                       std::string_view field, const eng::GameObject& where, std::string_view who) {
    // With four entries, 0 to 3 pass and 4 fails. A negative index gets the same "past the list's
    // end" message.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        report(where, who,
               indexed(field, index) + " is past the list's end (" + std::to_string(list.size()) +
                   " entries), step skipped");
        return nullptr;
    }
    auto* obj = list[static_cast<std::size_t>(index)].get();
    // An unset entry is logged and then returned as null, so callers need one null test for both
    // failures.
    if (!obj) report(where, who, indexed(field, index) + " is not set, step skipped");
    return obj;
}

void setEntryActive(const std::vector<eng::Ref<eng::GameObject>>& list, int index, bool on,
                    std::string_view field, const eng::GameObject& where, std::string_view who) {
    if (auto* obj = entry(list, index, field, where, who)) obj->SetActive(on);
}

eng::GameObject* childOf(const eng::GameObject* parent, std::size_t index, std::string_view who) {
    if (!parent) return nullptr;
    if (index >= parent->childCount()) {
        report(*parent, who,
               "child " + std::to_string(index) + " of '" + parent->path() +
                   "' does not exist, step skipped");
        return nullptr;
    }
    return parent->child(index);
}

eng::Picture* pictureOn(const eng::GameObject* object, std::string_view who) {
    // Null gives no log line here: report needs an object to find the world's log.
    if (!object) return nullptr;
    auto* pic = object->get<eng::Picture>();
    if (!pic) report(*object, who, quoted(*object, " has no picture, step skipped"));
    return pic;
}

void setBox(const eng::GameObject* object, bool on, std::string_view who) {
    if (!object) return;
    if (auto* box = object->get<eng::BoxArea>())
        box->setEnabled(on);
    else
        report(*object, who, quoted(*object, " has no box trigger area, step skipped"));
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on, std::string_view field,
               const eng::GameObject& where, std::string_view who) {
    if (auto* obj = object.get())
        obj->SetActive(on);
    else
        report(where, who, std::string(field) + " is not set, step skipped");
}

void toolSound(eng::World& world, int index, bool on) {
    if (auto* sm = SoundManager::Instance(world))
        sm->PlayToolSound(index, on);
    else
        world.log().write("no SoundManager in this run: tool sound " + std::to_string(index) +
                          " skipped");
}

void oneShot(eng::World& world, int index) {
    if (auto* sm = SoundManager::Instance(world))
        sm->PlaySingleSound(index, false);
    else
        world.log().write("no SoundManager in this run: sound " + std::to_string(index) +
                          " skipped");
}

void restart(eng::GameObject* object, std::string_view id) {
    // The null test lets a caller pass the result of childOf or entry straight in.
    if (object) eng::restartPreset(*object, id);
}

}  // namespace game::tools

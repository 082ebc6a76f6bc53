/*
 * Keeps scenes by name and index, and words the complaints about fields a scene left unset or
 * short of children. An index is a position in the list and nothing is taken out here, so it stays
 * good once add() has returned it. For a check, setSubject() must name the object and component
 * first, because missing() puts them into each error it collects.
 */
#include "engine/core/scene.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

int SceneRegistry::add(std::string name, SceneBuilder builder) {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) {
            // A known name keeps its index and only its builder is replaced, so indices already
            // handed out still fit.
            scenes_[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size() - 1);
}

std::optional<int> SceneRegistry::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string* SceneRegistry::nameOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<std::size_t>(index)].name;
}

const SceneBuilder* SceneRegistry::builder(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<std::size_t>(index)].builder;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& s : scenes_) out.push_back(s.name);
    return out;
}

void SceneCheck::setSubject(const GameObject& object, const Component& component) {
    object_ = object.path();
    component_ = std::string(component.typeName());
}

void SceneCheck::traced(std::string_view field, const GameObject* target) {
    std::string line(field);
    line.append(" = ").append(target ? target->path() : std::string("(none)"));
    // `trace_` is used untested here; callers must check it first, as requireChildren() does.
    trace_->push_back(std::move(line));
}

void SceneCheck::traced(std::string_view field, const Component* target) {
    std::string line(field);
    line.append(" = ");
    if (target)
        line.append(target->gameObject().path())
            .append(" (")
            .append(target->typeName())
            .append(")");
    else
        line.append("(none)");
    trace_->push_back(std::move(line));
}

void SceneCheck::requireChildren(std::string_view field, const Ref<GameObject>& r,
                                 std::size_t count) {
    // Traced before the checks, so a field that fails them is listed too.
    if (trace_) traced(field, r.get());
    // Null for a target never set and for one destroyed since; both are reported as not set.
    const GameObject* o = r.get();
    if (!o) {
        missing(field, "is not set");
        return;
    }
    // With 2 children and a count of 3 the error ends: 'Root/Slots' has 2 children, needs at least
    // 3.
    if (o->childCount() < count) {
        std::string what = "'";
        what.append(o->path()).append("' has ").append(std::to_string(o->childCount()));
        what.append(" children, needs at least ").append(std::to_string(count));
        missing(field, what);
    }
}

void SceneCheck::missing(std::string_view field, std::string_view what) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on long chains of string '+'.
    std::string e;
    e.append("Scene \"").append(scene_).append("\": object \"").append(object_).append("\" (");
    e.append(component_).append("): field \"").append(field).append("\" ").append(what);
    // Collected rather than thrown, so one pass can list several problems.
    errors_.push_back(std::move(e));
}

}  // namespace eng

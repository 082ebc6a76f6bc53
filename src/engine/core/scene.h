// Scenes registered by name and build index, and the scene check.
//
// A scene is a builder function that creates its objects in a World. Prefabs are plain
// functions that build a subtree and return its root. While a scene is built, no
// lifecycle call runs; the scene check then asks every component for the references and
// list lengths it needs, and only a scene without errors starts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class World;
class GameObject;
class Component;

using SceneBuilder = std::function<void(World&)>;

class SceneRegistry {
  public:
    // Registers a scene; its build index is the order of registration (0, 1, ...).
    int add(std::string name, SceneBuilder builder);
    std::optional<int> indexOf(std::string_view name) const;
    const std::string* nameOf(int index) const;
    const SceneBuilder* builder(int index) const;
    std::size_t size() const { return scenes_.size(); }
    std::vector<std::string> names() const;

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> scenes_;
};

// Collects what a scene is missing. Components call it from check().
class SceneCheck {
  public:
    SceneCheck(std::string scene) : scene_(std::move(scene)) {}

    void setSubject(const GameObject& object, const Component& component);

    // A reference that must be set (and still alive).
    template <class T>
    void require(std::string_view field, const Ref<T>& r) {
        if (trace_) traced(field, r.get());
        if (!r) missing(field, "is not set");
    }
    // A list whose every entry must be set, with at least minCount entries.
    template <class T>
    void requireList(std::string_view field, const std::vector<Ref<T>>& list,
                     std::size_t minCount) {
        if (list.size() < minCount)
            missing(field, "has " + std::to_string(list.size()) + " entries, needs at least " +
                               std::to_string(minCount));
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) missing(std::string(field) + "[" + std::to_string(i) + "]", "is not set");
    }
    // A list that must hold exactly `count` set entries (a count a task waits for).
    template <class T>
    void requireExactly(std::string_view field, const std::vector<Ref<T>>& list,
                        std::size_t count) {
        if (trace_) tracedList(field, list);
        if (list.size() != count)
            missing(field, "has " + std::to_string(list.size()) + " entries, needs exactly " +
                               std::to_string(count));
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) missing(std::string(field) + "[" + std::to_string(i) + "]", "is not set");
    }
    // The object `r` refers to must have at least `count` children.
    void requireChildren(std::string_view field, const Ref<GameObject>& r, std::size_t count);
    // Any other failed condition.
    void fail(std::string_view field, std::string_view what) { missing(field, what); }

    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    const std::string& scene() const { return scene_; }

    // Also lists every reference asked about, as "field = path of its target", into `out`
    // (the scene dump shows what each component points at).
    void traceTo(std::vector<std::string>* out) { trace_ = out; }

  private:
    void missing(std::string_view field, std::string_view what);
    void traced(std::string_view field, const GameObject* target);
    void traced(std::string_view field, const Component* target);
    template <class T>
    void tracedList(std::string_view field, const std::vector<Ref<T>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            traced(std::string(field) + "[" + std::to_string(i) + "]", list[i].get());
    }

    std::string scene_;
    std::string object_;
    std::string component_;
    std::vector<std::string> errors_;
    std::vector<std::string>* trace_ = nullptr;
};

}  // namespace eng

// A scene object: name, tag, own active flag, transform, ordered children and components.
//
// Objects are owned by the World; game code holds Ref<GameObject>. An object is active in
// the hierarchy only when it and every ancestor are active.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class World;

class GameObject {
  public:
    GameObject(World& world, std::string name, std::uint64_t id, int sceneHandle);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    std::uint64_t id() const { return id_; }
    int sceneHandle() const { return scene_; }

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    // "Root/Child/Object", for messages.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates; lifecycle calls run inside this call.
    void SetActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // Child i, or nullptr (with a line in the log) when there is no such child.
    GameObject* child(std::size_t i) const;
    // Re-parents; keepWorld keeps the world placement. nullptr makes it a root.
    void setParent(GameObject* newParent, bool keepWorld = true);
    // Moves this object to position `index` among its siblings (drawing order).
    void setSiblingIndex(std::size_t index);
    // First descendant with this name (depth first), or nullptr.
    GameObject* findChild(std::string_view name) const;

    // Adds a component; on an active object Awake and OnEnable run inside this call.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // First T on this object or a descendant (inactive ones too when includeInactive).
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isDestroyed() const { return destroyPending_; }
    bool keepOnLoad() const { return keepOnLoad_; }
    LifeWatch lifeWatch() const { return life_; }

  private:
    friend class World;
    void attach(std::unique_ptr<Component> c);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_;
    int scene_;
    LifeHandle life_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
};

}  // namespace eng

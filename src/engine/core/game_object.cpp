/*
 * Keeps scene objects linked in an ordered tree and hands their components over to the world. A
 * root is listed in the world's roots and any other object in its parent's children, so each move
 * edits that list. What a change means for activation is left to the world's refreshActivation.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/invariant.h"
#include "engine/core/world.h"

namespace eng {

GameObject::GameObject(World& world, std::string name, std::uint64_t id, int sceneHandle)
    : world_(&world),
      name_(std::move(name)),
      id_(id),
      scene_(sceneHandle),
      life_(std::make_shared<LifeToken>()),
      transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_->refreshActivation(*this);
}

GameObject* GameObject::child(std::size_t i) const {
    if (i < children_.size()) return children_[i];
    world_->log().write("Child " + std::to_string(i) + " of '" + path() +
                        "' does not exist (it has " + std::to_string(children_.size()) + ")");
    return nullptr;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Meeting this object above the new parent would close a loop, and the walks up `parent_`
    // would never end.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            world_->log().write("Cannot make '" + path() + "' a child of its own descendant");
            return;
        }
    ENG_ASSERT(!newParent || newParent->world_ == world_);
    // Read while the old parent is still linked, since the relink below changes what these are
    // measured against.
    const Vec3 worldPos = transform_.position();
    const float worldRot = transform_.rotationZ();
    const Vec3 worldScale = transform_.lossyScale();

    auto& oldList = parent_ ? parent_->children_ : world_->roots_;
    const auto listed = std::erase(oldList, this);
    ENG_ASSERT(listed == 1);  // an object is listed once, under its own parent
    parent_ = newParent;
    (parent_ ? parent_->children_ : world_->roots_).push_back(this);

    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotationZ(worldRot);
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3; where the parent's axis is 0 the
        // world value is used undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_.setLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    world_->refreshActivation(*this);
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const auto listed = std::erase(list, this);
    ENG_ASSERT(listed == 1);
    // Taken after the removal, so the size counts only the other siblings: with three in the list,
    // index 9 becomes 2, the last place.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name) return c;
        if (GameObject* d = c->findChild(name)) return d;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    world_->registerComponent(ref);
    // Awake is skipped here while the world is building or the object is inactive. `ref` holds
    // even if Awake adds more components, because the list grows by moving pointers, not the
    // components.
    if (!world_->building() && activeInHierarchy_) {
        ref.awoken_ = true;
        ref.Awake();
        world_->refreshComponent(ref);
    }
}

}  // namespace eng

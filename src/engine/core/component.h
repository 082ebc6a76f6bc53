// Base of every behaviour attached to a scene object.
//
// Lifecycle, in this order: Awake (once, when the object is first active in the hierarchy),
// OnEnable (each time it becomes enabled while active), Start (once, at the start of the
// frame after it was first enabled), Update (every frame while enabled and active),
// OnDisable (when it stops being enabled-and-active), OnDestroy. Awake, OnEnable and
// OnDisable run inside the call that causes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Log;
class SceneCheck;
struct Contact;           // engine/physics/contact.h
struct PointerEventData;  // engine/input/pointer_event.h

class Component {
  public:
    Component() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Name of the component type, for the log and the scene check.
    virtual std::string_view typeName() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return reportedEnabled_; }
    bool isDestroyed() const { return destroyed_; }

    // --- lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // --- contacts (delivered even while the component is disabled)
    virtual void OnTriggerEnter2D(const Contact&) {}
    virtual void OnTriggerExit2D(const Contact&) {}

    // --- pointer events (delivered only while enabled)
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // Which pointer events this component handles, so hit testing can find receivers.
    virtual bool handlesPointer() const { return false; }

    // Lists the references and list lengths this component needs (see SceneCheck).
    virtual void check(SceneCheck&) const {}

    // --- timed routines owned by this component
    // Starts a routine; it runs at once up to its first wait. On an inactive object nothing
    // starts and a line is logged. Stopped when the object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine, std::string_view name = "routine");
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls fn after `seconds` of scaled time, even if the object is deactivated meanwhile,
    // never after this component is destroyed.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // A callback that does nothing once this component is destroyed (safe to store anywhere).
    std::function<void()> bind(std::function<void()> fn) const;

    // --- named operations, for animation events and callbacks authored with a scene
    void expose(std::string name, std::function<void()> fn);
    bool callOperation(std::string_view name);

    LifeWatch lifeWatch() const { return life_; }

  private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    LifeHandle life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool reportedEnabled_ = false;
    bool destroyed_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

// Declares typeName() for a component class.
#define ENG_COMPONENT(Type)                      \
    std::string_view typeName() const override { \
        return #Type;                            \
    }

}  // namespace eng

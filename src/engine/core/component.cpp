/*
 * Passes most of a component's requests on to its world, reached through the owning object, with
 * the component itself as the key for its routines and timed calls. Named operations are kept in
 * the component.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
Log& Component::log() const {
    return owner_->world().log();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner only the flag is stored; with one, the world is told of the change.
    if (owner_) world().refreshComponent(*this);
}

RoutineId Component::StartCoroutine(Routine routine, std::string_view name) {
    // Tests the object, not the component's enabled flag, so a disabled component on an active
    // object can still start routines.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        log().write("Coroutine '" + std::string(name) +
                    "' couldn't be started because the game object '" +
                    (owner_ ? owner_->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    return world().routines().start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    world().routines().stop(id);
}
void Component::StopAllCoroutines() {
    world().routines().stopOwnedBy(*this);
}

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
    world().routines().schedule(*this, std::move(name), seconds, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
    world().routines().cancel(*this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return world().routines().isScheduled(*this, name);
}

std::function<void()> Component::bind(std::function<void()> fn) const {
    // The watch is tested at every call, so the callback can outlive the component and then does
    // nothing.
    return [watch = lifeWatch(), fn = std::move(fn)] {
        if (!watch.expired()) fn();
    };
}

void Component::expose(std::string name, std::function<void()> fn) {
    // Exposing a name again replaces its function, so names stay unique and callOperation can stop
    // at the first match.
    for (auto& [n, f] : operations_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    operations_.emplace_back(std::move(name), std::move(fn));
}

bool Component::callOperation(std::string_view name) {
    for (auto& [n, f] : operations_)
        if (n == name) {
            f();
            return true;
        }
    return false;
}

}  // namespace eng

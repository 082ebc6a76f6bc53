// The treatment manager a tool or layer script serves. Every such script holds a reference
// to both managers; a scene sets one, and the script serves that one (the boy's where a
// scene set both).
#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/ref.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

// Calls fn with the manager that is set, the boy's first. False when neither is set.
template <class Fn>
bool serve(const eng::Ref<Customer_Manager>& cm, const eng::Ref<Girl_Customer_Manager>& gcm,
           Fn&& fn) {
    if (auto* m = cm.get()) {
        std::forward<Fn>(fn)(*m);
        return true;
    }
    if (auto* g = gcm.get()) {
        std::forward<Fn>(fn)(*g);
        return true;
    }
    return false;
}

// Calls fn with each manager that is set (the few steps that serve both).
template <class Fn>
void serveEach(const eng::Ref<Customer_Manager>& cm, const eng::Ref<Girl_Customer_Manager>& gcm,
               Fn&& fn) {
    if (auto* m = cm.get()) fn(*m);
    if (auto* g = gcm.get()) fn(*g);
}

// Whether M is the boy's manager (for the few numbers that differ between the two).
template <class M>
inline constexpr bool isBoy = std::is_same_v<std::remove_const_t<M>, Customer_Manager>;

}  // namespace game

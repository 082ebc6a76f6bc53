// Non-owning references that know when their target is gone.
//
// Only the scene owns objects. Every object and component carries a liveness token; a Ref
// holds the raw pointer together with a weak view of that token, so reading a Ref to
// something destroyed yields nullptr instead of a dangling pointer.
#pragma once

#include <memory>

namespace eng {

struct LifeToken {};
using LifeHandle = std::shared_ptr<LifeToken>;
using LifeWatch = std::weak_ptr<LifeToken>;

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), alive_(p ? p->lifeWatch() : LifeWatch{}) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : ptr_(o.get()), alive_(ptr_ ? ptr_->lifeWatch() : LifeWatch{}) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return (ptr_ && !alive_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Only for code that has just checked the Ref; an empty Ref here is a programming error.
    T* operator->() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool isSet() const { return ptr_ != nullptr; }  // set by the scene, even if now gone

  private:
    T* ptr_ = nullptr;
    LifeWatch alive_;
};

}  // namespace eng

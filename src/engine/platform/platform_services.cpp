/*
 * Passes the game's requests to the current backend and spreads the app's pause and resume changes
 * to subscribers. Each step drains the backend's queued changes into deliver(), which drops
 * repeats, records the new state and then calls the handlers. Subscriptions are ended by clearing
 * their handler, and the entries are swept out once no delivery is running. That lets handlers
 * subscribe, unsubscribe or destroy components in the middle of a delivery.
 */
#include "engine/platform/platform_services.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

PlatformServices::PlatformServices(World& world)
    : world_(world), backend_(std::make_unique<HeadlessPlatform>()) {}

PlatformServices& platform(World& world) {
    return world.system<PlatformServices>();
}

void PlatformServices::install(std::unique_ptr<Platform> backend) {
    // Subscribers, app state and the offline hold live outside the backend and survive the swap.
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessPlatform>();
}

void PlatformServices::step(World&) {
    // The backend is asked once and the loop keeps the returned list, so a handler may install
    // another backend meanwhile.
    for (AppState s : backend_->takeAppStateChanges()) deliver(s);
}

void PlatformServices::openUrl(std::string_view url) {
    world_.log().write("Opening link " + std::string(url));
    backend_->openUrl(url);
}

void PlatformServices::quit() {
    world_.log().write("Quit requested");
    backend_->quit();
}

PlatformServices::SubscriptionId PlatformServices::subscribe(const Component& owner,
                                                             AppStateHandler handler) {
    const SubscriptionId id = subscribe(owner.lifeWatch(), std::move(handler));
    // The call above has just appended the entry, so back() is the new one. The pointer lets
    // onComponentDestroyed() find it.
    subscribers_.back().component = &owner;
    return id;
}

PlatformServices::SubscriptionId PlatformServices::subscribe(LifeWatch owner,
                                                             AppStateHandler handler) {
    const SubscriptionId id = nextId_++;
    subscribers_.push_back({id, std::move(owner), nullptr, std::move(handler)});
    return id;
}

void PlatformServices::unsubscribe(SubscriptionId id) {
    // Cleared, not erased: deliver() may be walking this list by index.
    for (auto& s : subscribers_)
        if (s.id == id) s.handler = nullptr;
}

void PlatformServices::onComponentDestroyed(Component& c) {
    for (auto& s : subscribers_)
        if (s.component == &c) s.handler = nullptr;
}

std::size_t PlatformServices::subscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(subscribers_.begin(), subscribers_.end(),
                      [](const Subscriber& s) { return s.handler && !s.owner.expired(); }));
}

void PlatformServices::deliver(AppState state) {
    if (state == state_) return;
    // Set before the handlers run, so they see the new state in paused(), and a nested delivery of
    // the same state returns at once.
    state_ = state;
    world_.log().write(state == AppState::Background ? "App went to the background"
                                                     : "App came to the foreground");
    ++delivering_;
    // Handlers may subscribe or unsubscribe: walk by index and copy each handler, so one
    // added now waits for the next change and one removed now is not called.
    const std::size_t count = subscribers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!subscribers_[i].handler || subscribers_[i].owner.expired()) continue;
        if (const Component* c = subscribers_[i].component; c && c->isDestroyed()) continue;
        // A handler that subscribes can make the vector reallocate, and one that unsubscribes
        // itself clears the stored function; the copy outlives both.
        AppStateHandler handler = subscribers_[i].handler;
        handler(state);
    }
    --delivering_;
    // A handler may itself call deliver(). Just the outermost call erases, since erasing in an
    // inner one would shift the entries under the outer loop's index.
    if (delivering_ == 0)
        std::erase_if(subscribers_,
                      [](const Subscriber& s) { return !s.handler || s.owner.expired(); });
}

}  // namespace eng

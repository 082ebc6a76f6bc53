// The world's access to the platform: the current backend (headless until the front-end
// installs its own) and the app's trips to the background and back.
//
// Pause and resume reach subscribers at the start of the frame after the backend saw them
// (Input phase). A subscriber is bound to a component (or any liveness token): once that
// component is destroyed it is never called again, wherever its handler was stored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform.h"

namespace eng {

class PlatformServices : public System {
  public:
    using AppStateHandler = std::function<void(AppState)>;
    using SubscriptionId = std::uint64_t;

    explicit PlatformServices(World& world);

    FramePhase phase() const override { return FramePhase::Input; }
    bool runsWhileHeld() const override { return true; }
    void step(World& world) override;
    void onComponentDestroyed(Component& c) override;

    // --- the backend
    Platform& backend() { return *backend_; }
    // Replaces the backend; nullptr goes back to a fresh headless one.
    void install(std::unique_ptr<Platform> backend);
    // The backend when it is the headless one (tests set it up through this), else nullptr.
    HeadlessPlatform* headless() { return dynamic_cast<HeadlessPlatform*>(backend_.get()); }

    // --- what the game asks
    // The backend's reachability, or none at all while the run is held offline.
    Reachability reachability() const {
        return offline_ ? Reachability::NotReachable : backend_->reachability();
    }
    // Holds the run offline whatever the backend says (salon --offline), or lets it go.
    void setOffline(bool offline) { offline_ = offline; }
    // Carrier data or a local-area network.
    bool online() const { return reachability() != Reachability::NotReachable; }
    void openUrl(std::string_view url);
    void quit();
    bool quitRequested() const { return backend_->quitRequested(); }
    ScreenSize screenSize() const { return backend_->screenSize(); }
    ScreenRect safeArea() const { return backend_->safeArea(); }
    int sleepTimeout() const { return backend_->sleepTimeout(); }
    void setSleepTimeout(int seconds) { backend_->setSleepTimeout(seconds); }
    RgbImage captureScreen() { return backend_->captureScreen(); }

    // --- background and foreground
    AppState appState() const { return state_; }
    bool paused() const { return state_ == AppState::Background; }
    SubscriptionId subscribe(const Component& owner, AppStateHandler handler);
    SubscriptionId subscribe(LifeWatch owner, AppStateHandler handler);
    void unsubscribe(SubscriptionId id);
    // Delivers a change now (a backend that is not polled may call this). A change to the
    // state the app is already in is dropped.
    void deliver(AppState state);
    std::size_t subscriberCount() const;

  private:
    bool offline_ = false;
    struct Subscriber {
        SubscriptionId id = 0;
        LifeWatch owner;
        const Component* component = nullptr;
        AppStateHandler handler;
    };

    World& world_;
    std::unique_ptr<Platform> backend_;
    std::vector<Subscriber> subscribers_;
    SubscriptionId nextId_ = 1;
    AppState state_ = AppState::Foreground;
    int delivering_ = 0;
};

// Short form of world.system<PlatformServices>().
PlatformServices& platform(World& world);

}  // namespace eng

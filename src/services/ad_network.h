// The simulated ad network: what the game's ad manager asks of an ad SDK, served from a
// setting (services/ad_setting.h) and the run's seed, so a run repeats exactly.
//
// - start-up: initialize(done) answers `startSeconds` of real time later with the adapter
//   status map of the setting;
// - the main-thread queue: post(owner, step) runs `step` during the next frame;
// - banner views (services/banner_view.h) created from (unit, size, position), whose loads
//   answer after the unit's latency, filled with the unit's chance or failed with its error;
// - a fresh ad request (newRequest), tagged child-directed when the publisher says so;
// - full-screen ads (services/full_screen_ad.h): loadFullScreen(format, unit, request, owner,
//   done) and, for the app-open ad, loadAppOpen(unit, orientation, request, owner, done),
//   answering after the format's latency with a handle or an error. At most one is on
//   screen at a time; while one is, the world is held (World::setHeld), as an app is paused
//   under a full-screen ad on a phone. A show fails (failed to show, never opened) with the
//   format's show-failure chance, while another full-screen ad is on screen, or for an
//   interstitial sooner than the publisher's minimum interval after the last one.
//
// Every answer is delivered from the network's step in the frame (main thread), and only
// while its owner (the component that asked) lives: a step or callback of a destroyed
// component is dropped. Loads draw from the network's own random source, never the game's,
// so turning ads on does not change what the game's randomness gives.
// One per run: world.system<services::AdNetwork>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "services/ad_setting.h"
#include "services/banner_view.h"
#include "services/full_screen_ad.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace services {

struct AdRequestObject {
    bool childDirected = false;
};

struct NetworkFigures {
    int loads = 0;     // load calls answered or pending
    int fills = 0;     // loads that filled
    int failures = 0;  // loads that failed
};

struct FullScreenFigures {
    int loads = 0, fills = 0, failures = 0;
    int shown = 0;       // pages put up
    int showFailed = 0;  // shows that failed
};

class AdNetwork : public eng::System {
  public:
    using Step = std::function<void()>;
    using InitDone = std::function<void(const std::vector<AdapterStatus>&)>;

    explicit AdNetwork(eng::World& world);
    ~AdNetwork() override;
    eng::FramePhase phase() const override { return eng::FramePhase::Animation; }
    bool runsWhileHeld() const override { return true; }  // it serves the full-screen ads
    void step(eng::World& world) override;

    // Chooses the behaviour (before the first request; by default "none": nothing fills).
    void configure(AdNetworkSetting setting, std::uint64_t seed);
    const AdNetworkSetting& setting() const { return setting_; }

    // --- start-up: `done` gets the adapter map `startSeconds` of real time later.
    void initialize(eng::LifeWatch owner, InitDone done);
    bool initializeCalled() const { return initCalls_ > 0; }

    // --- the main-thread queue: `step` runs during the next frame (never in this one).
    void post(eng::LifeWatch owner, Step step);
    std::size_t queued() const { return queue_.size(); }

    // --- requests and banner views
    AdRequestObject newRequest() const { return {setting_.publisher.childDirected}; }
    std::shared_ptr<BannerView> createBannerView(std::string unit, BannerSize size, int position);
    // The views created and not destroyed, oldest first.
    std::vector<std::shared_ptr<BannerView>> liveBannerViews() const;

    const NetworkFigures& figures() const { return figures_; }

    // --- full-screen ads: `done` gets a handle, or nothing and the error.
    using FullScreenDone =
        std::function<void(std::shared_ptr<FullScreenAd>, const std::optional<AdError>&)>;
    void loadFullScreen(FullScreenFormat format, std::string unit, const AdRequestObject& request,
                        eng::LifeWatch owner, FullScreenDone done);
    void loadAppOpen(std::string unit, int orientation, const AdRequestObject& request,
                     eng::LifeWatch owner, FullScreenDone done);
    // The full-screen ad on screen now, or nullptr.
    FullScreenAd* onScreen() const { return showing_.get(); }
    // The orientation the last app-open load asked for.
    int appOpenOrientation() const { return appOpenOrientation_; }
    // Whether the player, as the setting has it, watches a rewarded ad of `format` to the end.
    bool watchesToEnd(FullScreenFormat format, std::string_view unit) const;
    const FullScreenFigures& fullScreenFigures() const { return fullScreen_; }

  private:
    friend class BannerView;
    friend class FullScreenAd;
    // A show asked of `ad`: it goes on screen, or fails.
    void present(std::shared_ptr<FullScreenAd> ad);
    // The close button of the ad on screen.
    void dismiss(FullScreenAd& ad);
    struct Pending {
        eng::Ticks due = 0;
        std::uint64_t order = 0;
        bool owned = true;  // delivered only while `owner` lives
        eng::LifeWatch owner;
        Step deliver;
    };
    // A load of `view` answers after its latency.
    void startLoad(const std::shared_ptr<BannerView>& view, const AdRequestObject& request);
    void schedule(double seconds, eng::LifeWatch owner, Step deliver);
    // What a view drew; taken down once the view is gone.
    void adopt(std::weak_ptr<BannerView> view, eng::GameObject& drawn);
    double draw01();

    eng::World& world_;
    AdNetworkSetting setting_;
    std::mt19937_64 random_;
    int initCalls_ = 0;
    std::uint64_t order_ = 0;
    std::vector<Pending> pending_;
    struct Queued {
        std::uint64_t frame = 0;
        eng::LifeWatch owner;
        Step step;
    };
    std::vector<Queued> queue_;
    std::vector<std::weak_ptr<BannerView>> views_;
    struct Adopted {
        std::weak_ptr<BannerView> view;
        eng::Ref<eng::GameObject> drawn;
    };
    std::vector<Adopted> adopted_;
    NetworkFigures figures_;
    FullScreenFigures fullScreen_;
    std::shared_ptr<FullScreenAd> showing_;
    eng::Ticks lastInterstitial_ = -1;
    int serial_ = 0;
    int appOpenOrientation_ = 0;
};

// Short form of world.system<services::AdNetwork>().
AdNetwork& adNetwork(eng::World& world);

}  // namespace services

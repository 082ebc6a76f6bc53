// A full-screen ad of the simulated ad network, as an ad SDK hands one out once a load has
// filled: an interstitial, a rewarded ad, a rewarded interstitial or an app-open ad.
//
// "Can show" holds from the load until the ad is shown or destroyed. show() covers the whole
// game with one of our own house-ad pages (services/house_ad.h) and holds the world (the
// app is paused under the ad, as on a phone) until the page's close button is pressed:
// - interstitial and app-open ad: a 5 s countdown, then the close button;
// - rewarded ad and rewarded interstitial: 15 s to watch, the close button from the start;
//   the earned-reward notification comes when the 15 s are over (closing earlier earns
//   nothing).
// A show may fail (the setting's show-failure chance): then nothing is drawn and "failed to
// show" is reported instead of "opened". Callbacks are reported from the network's step
// (the frame after the show, or of the close), and only while their owner lives.
// A destroyed ad keeps its handle but cannot be shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "services/banner_view.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace services {

class AdNetwork;

enum class FullScreenFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// The setting's name of a format: "interstitial", "rewarded", "rewarded_interstitial",
// "app_open".
std::string_view formatName(FullScreenFormat format);
// How long the page runs before it may be closed (interstitial, app open) or before the
// reward is earned (rewarded formats).
double pageSeconds(FullScreenFormat format);

struct FullScreenCallbacks {
    eng::LifeWatch owner;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToShow;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    FullScreenAd(AdNetwork& network, FullScreenFormat format, std::string unit, int serial);
    ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    FullScreenFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }
    // The text form of the response information (debug lines only).
    std::string responseInfo() const;

    // Replaces the attached full-screen callbacks.
    void attach(FullScreenCallbacks callbacks);
    bool canShow() const { return !destroyed_ && !shown_; }
    // Shows the ad; `earned` is the earned-reward notification (rewarded formats), owned by
    // `owner` like the callbacks.
    void show(eng::LifeWatch owner = {}, std::function<void()> earned = {});
    void destroy();

    // --- the page while it is on screen
    bool onScreen() const { return static_cast<bool>(page_); }
    eng::GameObject* page() const { return page_.get(); }
    // Seconds of real time the page has been up.
    double secondsShown() const;
    bool closable() const;  // the close button is there
    bool rewardEarned() const { return earned_; }
    // The close button (does nothing while it is not there).
    void close();

    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; }
    // The attached callbacks, as the network calls them (tests call them out of turn).
    const FullScreenCallbacks& callbacks() const { return callbacks_; }

  private:
    friend class AdNetwork;
    enum class Report { Opened, Closed, FailedToShow };
    // From the network's step while the page is up: the countdown and the reward.
    void tick();
    // The network lets it show: the page goes up.
    void putUp();
    void takeDown();
    // Reports to the attached callbacks during the next frame (while their owner lives).
    void report(Report which, AdError error = {});

    AdNetwork* network_;
    FullScreenFormat format_;
    std::string unit_;
    int serial_;
    bool destroyed_ = false;
    bool shown_ = false;
    bool earned_ = false;
    long long shownAt_ = 0;  // real ticks
    FullScreenCallbacks callbacks_;
    eng::LifeWatch earnedOwner_;
    std::function<void()> earnedCall_;
    eng::Ref<eng::GameObject> page_;
    eng::Ref<eng::GameObject> close_;
    eng::Ref<eng::GameObject> timer_;
    eng::Ref<eng::Text> countdown_;
};

}  // namespace services

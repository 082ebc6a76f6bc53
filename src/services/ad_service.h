// The simulated ad network the game's ad manager talks to: network reachability, whether
// an ad of each format is held and showable, and a record of every request it was sent,
// in order and with the game time, so tests and the bot can see what the game asked for.
//
// A fresh run holds no ad of any format, so every request takes its no-ad path.
// One per run: world.system<services::AdService>().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"

namespace eng {
class World;
}

namespace services {

enum class AdFormat : std::uint8_t {
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    SmallBanner1,
    SmallBanner2,
    MediumBanner,
    AppOpen,
};

struct AdRequest {
    std::string operation;  // the ad manager's operation ("Show_Ad_Inter", "ShowRewardedAd" ...)
    std::string detail;     // its arguments, if any ("callback", "pos=6" ...)
    double at = 0;          // game time in seconds
};

class AdService : public eng::System {
  public:
    explicit AdService(eng::World& world) : world_(&world) {}
    eng::FramePhase phase() const override { return eng::FramePhase::EndOfFrame; }
    void step(eng::World&) override {}

    // --- reachability (carrier data or local network)
    bool online() const { return online_; }
    void setOnline(bool on) { online_ = on; }

    // --- what the consent gate sets: whether ads may be requested at all (when not, every
    // request takes its no-ad path), and ad events raised on the main thread
    bool mayRequestAds() const { return mayRequestAds_; }
    void setMayRequestAds(bool may) { mayRequestAds_ = may; }
    bool eventsOnMainThread() const { return eventsOnMainThread_; }
    void setEventsOnMainThread(bool on) { eventsOnMainThread_ = on; }

    // --- what the network holds (nothing in a fresh run)
    bool holds(AdFormat format) const { return held_[index(format)]; }
    void setHeld(AdFormat format, bool held) { held_[index(format)] = held; }

    // --- the record
    void record(std::string_view operation, std::string_view detail = {});
    const std::vector<AdRequest>& requests() const { return requests_; }
    int count(std::string_view operation) const;
    // Game times at which `operation` was asked for.
    std::vector<double> times(std::string_view operation) const;
    void clear() { requests_.clear(); }

  private:
    static std::size_t index(AdFormat f) { return static_cast<std::size_t>(f); }

    eng::World* world_;
    bool online_ = true;
    bool mayRequestAds_ = true;
    bool eventsOnMainThread_ = false;
    bool held_[7] = {};
    std::vector<AdRequest> requests_;
};

// Short form of world.system<services::AdService>().
AdService& ads(eng::World& world);

}  // namespace services

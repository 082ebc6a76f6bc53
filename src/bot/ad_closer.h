// How the bot meets the full-screen ads: it waits while the short break before an
// interstitial is on screen, and, as a player, it presses the page's close button
// as soon as there is one (a rewarded ad once its reward is earned, unless the ad network's
// setting says the player does not watch to the end), with a finger of its own, while the
// treatment's finger stays where it was.
//
//   AdCloser closer(world);
//   step(world);
//   while (closer.onScreen()) { closer.act(); step(world); }
//
// or, as the bot's plays do, a step that does just that: closingAds(world, step, noticed).
//
// `noticed` is told once per pause screen ("pause_screen") and per ad page
// ("interstitial", "rewarded", "rewarded_interstitial", "app_open"), a frame after it went up.
#pragma once

#include <functional>
#include <string_view>

#include "engine/input/scripted_input.h"

namespace eng {
class World;
}

namespace bot {

class AdCloser {
  public:
    explicit AdCloser(eng::World& world) : w_(world), finger_(world) {}
    ~AdCloser();
    AdCloser(const AdCloser&) = delete;
    AdCloser& operator=(const AdCloser&) = delete;

    std::function<void(std::string_view what)> noticed;

    // After a frame: whether a short break or a full-screen ad is on screen (tells
    // `noticed` what is new).
    bool onScreen();
    // Queues the next press or release on the close button for the next frame, when due.
    void act();
    // Frames the bot has spent on ads.
    long frames() const { return frames_; }

  private:
    static constexpr int kFinger = 90;  // a touch of its own
    eng::World& w_;
    eng::ScriptedInput finger_;
    const void* seenAd_ = nullptr;
    bool seenBreak_ = false;
    bool pressed_ = false;
    long frames_ = 0;
};

// One frame through `step` (world.step() when empty), then as many as the ads on screen
// take until they are closed.
std::function<void(eng::World&)> closingAds(eng::World& world,
                                            std::function<void(eng::World&)> step,
                                            std::function<void(std::string_view)> noticed);

}  // namespace bot

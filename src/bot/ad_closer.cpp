/*
 * Closes full-screen ads for a bot by pressing their close button with a finger. The function from
 * `closingAds` takes one step, then, while `onScreen` reports an ad or a break, alternates `act`
 * with further steps, so the caller gets control back on a clear screen. `onScreen` must run
 * before `act`, since it lifts a press whose ad has gone.
 */
#include "bot/ad_closer.h"

#include <memory>

#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "services/ad_network.h"

namespace bot {

AdCloser::~AdCloser() {
    if (finger_.isDown(kFinger)) finger_.up(kFinger);
}

bool AdCloser::onScreen() {
    bool breaking = false;
    if (auto* ads = game::AdsManager::Instance(w_))
        if (auto* screen = ads->Fake_load.get()) breaking = screen->breaking();
    // Tells of a break only as it begins: breaking on three checks in a row gives one notice.
    if (breaking && !seenBreak_ && noticed) noticed("pause_screen");
    seenBreak_ = breaking;

    auto* ad = services::adNetwork(w_).onScreen();
    if (ad && ad != seenAd_ && noticed) noticed(services::formatName(ad->format()));
    seenAd_ = ad;
    if (!ad && pressed_) {
        finger_.up(kFinger);
        pressed_ = false;
    }
    if (ad || breaking) ++frames_;
    // During the short break the bot waits, as a child looking at the break would.
    return ad != nullptr || breaking;
}

void AdCloser::act() {
    auto* ad = services::adNetwork(w_).onScreen();
    if (!ad) return;
    // The press and its release fall in separate calls, so the world takes a step with the finger
    // down.
    if (pressed_) {
        finger_.up(kFinger);
        pressed_ = false;
        return;
    }
    const bool rewarded = ad->format() == services::FullScreenFormat::Rewarded ||
                          ad->format() == services::FullScreenFormat::RewardedInterstitial;
    // A rewarded ad the network wants watched to the end is left open until its reward is earned,
    // even if already closable.
    const bool watching = rewarded && !ad->rewardEarned() &&
                          services::adNetwork(w_).watchesToEnd(ad->format(), ad->unit());
    if (!ad->closable() || watching) return;
    auto* close = ad->page() ? w_.find("HouseAdPage/Shade/Close") : nullptr;
    if (!close || !close->activeInHierarchy()) return;
    finger_.down(finger_.screenPointOf(*close), kFinger);
    pressed_ = true;
}

std::function<void(eng::World&)> closingAds(eng::World& world,
                                            std::function<void(eng::World&)> step,
                                            std::function<void(std::string_view)> noticed) {
    // Copies of the returned function share this closer, and with it the finger's state.
    auto closer = std::make_shared<AdCloser>(world);
    closer->noticed = std::move(noticed);
    return [closer, step = std::move(step)](eng::World& w) {
        const auto one = [&] { step ? step(w) : w.step(); };
        one();
        while (closer->onScreen()) {
            closer->act();
            one();
        }
    };
}

}  // namespace bot

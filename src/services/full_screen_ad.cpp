/*
 * Carries a loaded full-screen ad through its single showing. show marks the ad as used and passes
 * it to the network, which works the page through putUp, tick and takeDown. page_ tells whether
 * the ad is on screen, and the timing methods build on that. Reports and the reward are not called
 * directly but posted to the network, tied to an owner.
 */
#include "services/full_screen_ad.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "services/ad_network.h"
#include "services/house_ad.h"

namespace services {

namespace {
constexpr double kCountdownSeconds = 5;  // interstitial and app-open pages
constexpr double kWatchSeconds = 15;     // rewarded pages

bool rewardedFormat(FullScreenFormat f) {
    return f == FullScreenFormat::Rewarded || f == FullScreenFormat::RewardedInterstitial;
}
}  // namespace

std::string_view formatName(FullScreenFormat format) {
    switch (format) {
        case FullScreenFormat::Interstitial:
            return "interstitial";
        case FullScreenFormat::Rewarded:
            return "rewarded";
        case FullScreenFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case FullScreenFormat::AppOpen:
            return "app_open";
    }
    return "interstitial";
}

double pageSeconds(FullScreenFormat format) {
    return rewardedFormat(format) ? kWatchSeconds : kCountdownSeconds;
}

FullScreenAd::FullScreenAd(AdNetwork& network, FullScreenFormat format, std::string unit,
                           int serial)
    : network_(&network), format_(format), unit_(std::move(unit)), serial_(serial) {}

FullScreenAd::~FullScreenAd() = default;  // the network keeps an ad alive while it is on screen

std::string FullScreenAd::responseInfo() const {
    return std::string("{ house ads, ")
        .append(formatName(format_))
        .append(", unit ")
        .append(unit_)
        .append(", response ")
        .append(std::to_string(serial_))
        .append(" }");
}

void FullScreenAd::attach(FullScreenCallbacks callbacks) {
    if (destroyed_) return;
    callbacks_ = std::move(callbacks);
}

// The reward callback is stored here and used by tick. Since shown_ is set before present, a
// second show does nothing, even if the first one fails.
void FullScreenAd::show(eng::LifeWatch owner, std::function<void()> earned) {
    if (!canShow()) return;
    shown_ = true;
    earnedOwner_ = std::move(owner);
    earnedCall_ = std::move(earned);
    network_->present(shared_from_this());
}

void FullScreenAd::putUp() {
    eng::World& world = network_->world_;
    // Timed on the real clock, as secondsShown is, so the countdown does not depend on game time.
    shownAt_ = world.time().realNow();
    const bool rewarded = rewardedFormat(format_);
    // The serial number alternates the first choice: serial 7 gives 1, serial 8 gives 0.
    const FullScreenPage page =
        buildFullScreenAdPage(world, serial_ % 2, rewarded, rewarded, [weak = weak_from_this()] {
            if (auto ad = weak.lock()) ad->close();
        });
    page_ = page.root;
    close_ = page.close;
    timer_ = page.timer;
    countdown_ = page.countdown;
    // Called once here so the countdown text is right from the start instead of after the next
    // step.
    tick();
    report(Report::Opened);
}

void FullScreenAd::takeDown() {
    if (auto* root = page_.get()) network_->world_.destroy(*root);
    // Cleared by hand so that onScreen is false from here on, before the close is reported.
    page_ = nullptr;
    report(Report::Closed);
}

void FullScreenAd::report(Report which, AdError error) {
    // The captured shared pointer keeps the ad alive until the report runs. The callbacks are
    // looked up only then, so ones attached in between receive it, and their own owner is checked
    // again.
    network_->post(callbacks_.owner, [self = shared_from_this(), which, error] {
        const FullScreenCallbacks& cb = self->callbacks_;
        if (cb.owner.expired()) return;
        if (which == Report::Opened && cb.opened) cb.opened();
        if (which == Report::Closed && cb.closed) cb.closed();
        if (which == Report::FailedToShow && cb.failedToShow) cb.failedToShow(error);
    });
}

void FullScreenAd::destroy() {
    destroyed_ = true;
    if (!onScreen()) callbacks_ = {};  // an ad on screen still reports its close
}

double FullScreenAd::secondsShown() const {
    if (!onScreen()) return 0;
    return eng::ticksToSeconds(network_->world_.time().realNow() - shownAt_);
}

bool FullScreenAd::closable() const {
    if (!onScreen()) return false;
    // Rewarded pages can be closed at any moment; the others need the full 5 s.
    return rewardedFormat(format_) || secondsShown() >= kCountdownSeconds;
}

void FullScreenAd::close() {
    if (!closable()) return;
    network_->dismiss(*this);
}

void FullScreenAd::tick() {
    auto* root = page_.get();
    if (!root) return;
    const double shown = secondsShown();
    const double left = pageSeconds(format_) - shown;
    if (auto* text = countdown_.get())
        text->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "";
    // Switched only when the state differs, as tick runs repeatedly while the page is up.
    if (auto* timer = timer_.get(); timer && timer->activeSelf() != (left > 0))
        timer->SetActive(left > 0);
    if (rewardedFormat(format_)) {
        // earned_ makes sure the reward is posted once. A page closed earlier gets no further tick
        // past the root check, so it earns nothing.
        if (left <= 0 && !earned_) {
            earned_ = true;
            if (earnedCall_) network_->post(earnedOwner_, earnedCall_);
        }
    } else if (auto* c = close_.get(); c && left <= 0 && !c->activeSelf()) {
        // The button appears when the countdown reaches zero, the same 5 s that closable tests.
        c->SetActive(true);
    }
}

}  // namespace services

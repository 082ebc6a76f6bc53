// The simulated network's full-screen ads: their loads, shows and closes.
#include <string>

#include "engine/core/world.h"
#include "services/ad_network.h"

namespace services {

// Draws and counts the result at once, while the handle is made only on delivery. If the owner is
// gone by then, no handle is made, yet the load stays in the figures.
void AdNetwork::loadFullScreen(FullScreenFormat format, std::string unit,
                               const AdRequestObject& request, eng::LifeWatch owner,
                               FullScreenDone done) {
    (void)request;  // our house ads suit every audience, tagged or not
    const AdUnitFigures& f = setting_.figuresFor(formatName(format), unit);
    const double latency =
        f.latencyMin + (f.latencyMax - f.latencyMin) * (f.latencyMax > f.latencyMin ? draw01() : 0);
    const bool off = setting_.publisher.adsOff ||
                     (format == FullScreenFormat::AppOpen && setting_.publisher.appOpenOff);
    // With ads off the fill draw is skipped, so the switches also change how many random numbers a
    // load uses up.
    const bool filled = !off && draw01() < f.fillChance;
    const std::string error = setting_.publisher.adsOff ? "Ads are turned off."
                              : off                     ? "App open ads are turned off."
                                                        : f.error;
    ++fullScreen_.loads;
    ++(filled ? fullScreen_.fills : fullScreen_.failures);
    // Failed loads take a number too, so handles are numbered in order of asking, possibly with
    // gaps.
    const int serial = ++serial_;
    schedule(latency, std::move(owner),
             [this, format, unit = std::move(unit), filled, error, serial, done = std::move(done)] {
                 if (!done) return;
                 if (filled)
                     done(std::make_shared<FullScreenAd>(*this, format, unit, serial),
                          std::nullopt);
                 else
                     done(nullptr, AdError{error});
             });
}

void AdNetwork::loadAppOpen(std::string unit, int orientation, const AdRequestObject& request,
                            eng::LifeWatch owner, FullScreenDone done) {
    // Kept even if the load then fails.
    appOpenOrientation_ = orientation;
    loadFullScreen(FullScreenFormat::AppOpen, std::move(unit), request, std::move(owner),
                   std::move(done));
}

bool AdNetwork::watchesToEnd(FullScreenFormat format, std::string_view unit) const {
    return setting_.figuresFor(formatName(format), unit).watchToEnd;
}

// The reasons to refuse are tried in order and the first one wins. The random failure is drawn
// only when no other reason applies and the chance is above 0, so a refused show leaves the random
// sequence alone.
void AdNetwork::present(std::shared_ptr<FullScreenAd> ad) {
    const AdUnitFigures& f = setting_.figuresFor(formatName(ad->format()), ad->unit());
    const eng::Ticks now = world_.time().realNow();
    std::string why;
    if (showing_) {
        // `lastInterstitial_` starts at -1, so the first interstitial is never too soon. With a
        // minimum of 30 s and the last one shown at 100 s, a show at 120 s is refused and one at
        // 130 s passes.
        why = "Another full screen ad is showing.";
    } else if (ad->format() == FullScreenFormat::Interstitial && lastInterstitial_ >= 0 &&
               now - lastInterstitial_ <
                   eng::secondsToTicks(setting_.publisher.minInterstitialSeconds)) {
        why = "Too soon after the last interstitial.";
    } else if (f.showFailure > 0 && draw01() < f.showFailure) {
        why = "The ad could not be shown.";
    }
    if (!why.empty()) {
        ++fullScreen_.showFailed;
        ad->shown_ = false;  // still loaded: it may be offered again
        ad->report(FullScreenAd::Report::FailedToShow, AdError{why});
        return;
    }
    ++fullScreen_.shown;
    // The interval runs from the moment an interstitial goes up, not from its close, and a refused
    // show does not lengthen the wait.
    if (ad->format() == FullScreenFormat::Interstitial) lastInterstitial_ = now;
    // This shared pointer keeps the ad alive while it is on screen, even if the game lets go of
    // its handle.
    showing_ = ad;
    world_.setHeld(true);
    ad->putUp();
}

void AdNetwork::dismiss(FullScreenAd& ad) {
    // A close from an ad that is not the one on screen must not release the world.
    if (showing_.get() != &ad) return;
    // The slot is emptied and the world released before takeDown(), so a show asked for from
    // inside it finds the screen free and its own hold is not undone afterwards. `keep` holds the
    // ad alive until takeDown() returns.
    const auto keep = std::move(showing_);
    world_.setHeld(false);
    ad.takeDown();
}

}  // namespace services

/*
 * Takes four full-screen formats (interstitial, rewarded, rewarded interstitial and app open)
 * through loading, showing and loading again after a close. The first three send their requests
 * from the network's queue, store the resulting ad in a field and queue a second step that
 * attaches its callbacks. The app open ad is requested directly and gets its callbacks just before
 * it is shown. Statuses and mode flags are shared through the world's statics, while the ads and
 * the show counters belong to this object. No format loads before the manager is initialised.
 */
#include "game/ads/full_screen_slots.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "services/ad_network.h"

namespace game {

using services::AdError;
using services::FullScreenCallbacks;
using services::FullScreenFormat;

namespace {
// Delay between the close of an interstitial and the next LoadInterAd. The two rewarded formats
// use no delay: their closed handlers ask for the next ad themselves.
constexpr double kInterstitialReload = 3.0;  // scaled seconds
constexpr double kAppOpenReload = 2.0;

// The callbacks of one ad, each passed on once however often the network repeats it.
struct Once {
    // One set is made for each attach and shared by its lambdas through a shared_ptr, so every
    // attach starts with all three false. The handlers work on the slot's field and not on the ad
    // that reported, so a repeated close could otherwise act on the next ad already stored there.
    // Only the app open callbacks use failed.
    bool opened = false, closed = false, failed = false;
};
}  // namespace

// Kept in the world and not in the slots, so the statuses and modes carry over when the manager is
// given new slots.
FullScreenStates& fullScreenStates(eng::World& world) {
    return world.statics<FullScreenStates>();
}

FullScreenSlots::FullScreenSlots(AdsManager& manager) : manager_(manager) {}

FullScreenStates& FullScreenSlots::states() const {
    return fullScreenStates(manager_.world());
}

void FullScreenSlots::log(const std::string& line) const {
    manager_.log().write(line);
}

// The step takes no argument and finds its ad through the slot's field when it runs, which is why
// each binding step tests that field again.
void FullScreenSlots::post(void (FullScreenSlots::*step)()) {
    services::adNetwork(manager_.world()).post(life(), [this, step] { (this->*step)(); });
}

void FullScreenSlots::schedule(const char* name, double seconds, void (FullScreenSlots::*load)()) {
    // Runs on the manager's clock, and only while these slots are still its slots.
    manager_.Invoke(name, seconds, [this, load, alive = life()] {
        // The manager can outlive these slots when setSlots replaces them, and its timer would
        // then call through a dangling this. The captured watch does not keep the slots alive, so
        // it is tested before this is used.
        if (!alive.expired()) (this->*load)();
    });
}

// Pays at most once for each numbered show. With show 1 and granted 0 the test 1 <= 0 fails,
// granted becomes 1 and the reward goes out; a second report for show 1 finds 1 <= 1 and is only
// logged. The number is stored before RewardGranted runs, so a report that arrives during the
// reward callback is refused too.
void FullScreenSlots::grant(int show, int& granted, const char* what) {
    if (show <= granted) {
        log(std::string("ADLOG -> ").append(what).append(": this ad's reward was granted already"));
        return;
    }
    granted = show;
    manager_.RewardGranted();
}

// Asks the network and not isShowingAd_, which follows the app open ad alone.
bool FullScreenSlots::fullScreenOnScreen() const {
    return services::adNetwork(manager_.world()).onScreen() != nullptr;
}

// --- interstitial

void FullScreenSlots::LoadInterAd() {
    // Requests an interstitial unless a showable one is held, the status is Loading, the device is
    // offline or the primary mode flag is down. An ad that is held but can no longer be shown does
    // not block the request; a successful result replaces it.
    const FullScreenStates& st = states();
    if (!manager_.initialized()) return;
    if (Interstitial_High_Ecpm && Interstitial_High_Ecpm->canShow()) return;
    if (st.iAdStatus == AdsStatus::Loading || !manager_.online() || !st.Interstitial_HighEcpm)
        return;
    services::adNetwork(manager_.world()).post(life(), [this] {
        auto& network = services::adNetwork(manager_.world());
        const auto request = network.newRequest();
        FullScreenStates& s = states();
        s.Int_Backup.add(this, "LoadInterAd", [this] { LoadInterAd(); });
        s.iAdStatus = AdsStatus::Loading;
        LogSender(manager_.world(), AdEvents::LoadInterstitial_High_Ecpm);
        network.loadFullScreen(
            FullScreenFormat::Interstitial, manager_.AD_NETWORK_ID.Intersitial, request, life(),
            [this](Ad ad, const std::optional<AdError>& error) {
                FullScreenStates& s = states();
                // A result with neither an error nor an ad counts as a failure as well, and the
                // fixed text then takes the place of the missing message.
                if (error || !ad) {
                    log("interstitial ad failed to load an ad with error : " +
                        (error ? error->message : std::string("no ad")));
                    s.iAdStatus = AdsStatus::NoInventory;
                    LogSender(manager_.world(), AdEvents::Interstitial_NoInventory_High_Ecpm);
                    s.Interstitial_HighEcpm = false;
                    s.BackupAds = true;
                    s.Int_Backup.fire();
                    schedule("LoadInterAd", kInterstitialReload, &FullScreenSlots::LoadInterAd);
                    return;
                }
                // The response is read before the move, which leaves the local ad empty.
                log("Interstitial ad loaded with response : " + ad->responseInfo());
                Interstitial_High_Ecpm = std::move(ad);
                post(&FullScreenSlots::BindIntersititialHighEcpmEvents);
                s.iAdStatus = AdsStatus::Loaded;
                s.Int_Backup.remove(this, "LoadInterAd");
                s.Interstitial_HighEcpm = true;
                s.BackupAds = false;
            });
    });
}

// Attaches the opened and closed reports to the ad in the slot. It runs as a queued step after the
// load result has been stored, and does nothing if the field is empty by then.
void FullScreenSlots::BindIntersititialHighEcpmEvents() {
    if (!Interstitial_High_Ecpm) return;
    FullScreenCallbacks cb;
    cb.owner = life();
    auto once = std::make_shared<Once>();
    cb.opened = [this, once] {
        // The exchange returns the earlier value: the first report gets false and goes on, a
        // repeated one gets true and stops.
        if (std::exchange(once->opened, true)) return;
        OnInterstitialOpened();
    };
    cb.closed = [this, once] {
        if (std::exchange(once->closed, true)) return;
        OnInterstitialClosed();
    };
    Interstitial_High_Ecpm->attach(std::move(cb));
}

bool FullScreenSlots::interstitialShowable() const {
    return Interstitial_High_Ecpm && Interstitial_High_Ecpm->canShow();
}

// Asks again at the moment of showing, since time may have passed after the caller's own readiness
// query.
void FullScreenSlots::showInterstitial() {
    if (interstitialShowable()) Interstitial_High_Ecpm->show();
}

// The slot stops counting as loaded as soon as the ad opens, although the ad itself stays in the
// field.
void FullScreenSlots::OnInterstitialOpened() {
    FullScreenStates& s = states();
    s.iAdStatus = AdsStatus::NotLoaded;
    if (s.Interstitial_HighEcpm) {
        LogSender(manager_.world(), AdEvents::Interstitial_Displayed_High_Ecpm);
        s.Int_Backup.remove(this, "LoadInterAd");
    }
}

// Resets the status in either mode but reloads only in primary mode. Since the used ad is left in
// the field, the LoadInterAd that follows 3 scaled seconds later goes ahead only if that ad no
// longer reports canShow.
void FullScreenSlots::OnInterstitialClosed() {
    FullScreenStates& s = states();
    s.iAdStatus = AdsStatus::NotLoaded;
    if (!s.Interstitial_HighEcpm) return;
    if (Interstitial_High_Ecpm) Interstitial_High_Ecpm->destroy();  // it stays in the slot
    LogSender(manager_.world(), AdEvents::Interstitial_Closed_High_Ecpm);
    s.Int_Backup.remove(this, "LoadInterAd");
    s.Interstitial_HighEcpm = true;
    s.BackupAds = false;
    schedule("LoadInterAd", kInterstitialReload, &FullScreenSlots::LoadInterAd);
}

// --- rewarded ad

void FullScreenSlots::LoadRewarded_Ad() {
    // Applies the same conditions as LoadInterAd, on the rewarded ad's own status and mode flag.
    const FullScreenStates& st = states();
    if (!manager_.initialized()) return;
    if (rewardBasedVideo && rewardBasedVideo->canShow()) return;
    if (st.rAdStatus == AdsStatus::Loading || !manager_.online() || !st.RewardVideo_High_Ecpm)
        return;
    services::adNetwork(manager_.world()).post(life(), [this] {
        auto& network = services::adNetwork(manager_.world());
        const auto request = network.newRequest();
        FullScreenStates& s = states();
        s.RewardVideo_Backup.add(this, "LoadRewarded_Ad", [this] { LoadRewarded_Ad(); });
        LogSender(manager_.world(), AdEvents::LoadRewarded_Ad_High_Ecpm);
        s.rAdStatus = AdsStatus::Loading;
        network.loadFullScreen(FullScreenFormat::Rewarded, manager_.AD_NETWORK_ID.Rewarded_Ad,
                               request, life(), [this](Ad ad, const std::optional<AdError>& error) {
                                   FullScreenStates& s = states();
                                   if (error || !ad) {
                                       log("Rewarded ad failed to load an ad with error : " +
                                           (error ? error->message : std::string("no ad")));
                                       // If the slot has left primary mode since the request went
                                       // out, the failure is logged and the shared state stays as
                                       // it is.
                                       if (!s.RewardVideo_High_Ecpm) return;
                                       s.rAdStatus = AdsStatus::NoInventory;
                                       s.RewardVideo_High_Ecpm = false;
                                       s.BackupRewarded = true;
                                       s.RewardVideo_Backup.fire();
                                       return;
                                   }
                                   log("Rewarded ad loaded with response : " + ad->responseInfo());
                                   rewardBasedVideo = std::move(ad);
                                   post(&FullScreenSlots::BindRewardedEvents_H_Ecpm);
                                   // The ad is stored and its callbacks are queued in either mode,
                                   // but only primary mode records it as loaded and removes the
                                   // hook.
                                   if (!s.RewardVideo_High_Ecpm) return;
                                   s.RewardVideo_Backup.remove(this, "LoadRewarded_Ad");
                                   s.rAdStatus = AdsStatus::Loaded;
                                   s.BackupRewarded = false;
                               });
    });
}

// Attaches the showing callbacks of the rewarded ad. The failed show has no Once guard, so each
// report is logged. The earned reward is not attached here; ShowRewardedAd passes it along with
// the show's number.
void FullScreenSlots::BindRewardedEvents_H_Ecpm() {
    if (!rewardBasedVideo) return;
    FullScreenCallbacks cb;
    cb.owner = life();
    auto once = std::make_shared<Once>();
    cb.opened = [this, once] {
        if (std::exchange(once->opened, true)) return;
        OnRewardedOpened();
    };
    cb.closed = [this, once] {
        if (std::exchange(once->closed, true)) return;
        OnRewardedClosed();
    };
    cb.failedToShow = [this](const AdError& e) { OnRewardedFailedToShow(e.message); };
    rewardBasedVideo->attach(std::move(cb));
}

bool FullScreenSlots::rewardedShowable() const {
    return rewardBasedVideo && rewardBasedVideo->canShow();
}

void FullScreenSlots::ShowRewardedAd() {
    if (!states().RewardVideo_High_Ecpm) return;  // backup mode: the callback is stored only
    if (!rewardBasedVideo || !rewardBasedVideo->canShow()) return;
    // The number is taken before the show starts and captured by value, so a late report still
    // names its own show. Once show 2 has been paid, another report for show 1 is refused by grant
    // because 1 <= 2.
    const int show = ++rewardedShows_;
    rewardBasedVideo->show(life(), [this, show] { OnRewardedEarned(show); });
}

// The reward follows the network's earned report and not the close. The counters live in the slots
// and not in the ad, so the number still holds after OnRewardedClosed has dropped the ad.
void FullScreenSlots::OnRewardedEarned(int show) {
    FullScreenStates& s = states();
    if (!s.RewardVideo_High_Ecpm) return;
    grant(show, rewardedGranted_, "rewarded ad");
    s.RewardVideo_Backup.remove(this, "LoadRewarded_Ad");
}

void FullScreenSlots::OnRewardedOpened() {
    FullScreenStates& s = states();
    if (s.RewardVideo_High_Ecpm) {
        s.RewardVideo_Backup.remove(this, "LoadRewarded_Ad");
        s.rAdStatus = AdsStatus::NotLoaded;
    }
    log("Rewarded ad full screen content opened.");
}

// In primary mode the field is emptied and the status reset before the new load, because
// LoadRewarded_Ad returns while a showable ad is held or the status is Loading. In the other mode
// the close is only logged.
void FullScreenSlots::OnRewardedClosed() {
    FullScreenStates& s = states();
    if (s.RewardVideo_High_Ecpm) {
        s.RewardVideo_Backup.remove(this, "LoadRewarded_Ad");
        s.rAdStatus = AdsStatus::NotLoaded;
        rewardBasedVideo.reset();
        LoadRewarded_Ad();
    }
    log("Rewarded ad full screen content closed.");
}

// The ad stays in its field and no load is started here. The next ShowRewardedAd asks canShow
// again.
void FullScreenSlots::OnRewardedFailedToShow(const std::string& error) {
    if (states().RewardVideo_High_Ecpm) states().rAdStatus = AdsStatus::NotLoaded;
    log("Rewarded ad failed to open full screen content with error : " + error);
}

// --- rewarded interstitial

void FullScreenSlots::LoadRewardedInterstitial() {
    if (!manager_.initialized()) return;
    // This format has no mode flag and no hook list. The loaded flag, not canShow, marks a usable
    // ad: the used ad stays in its field after the close, and only the cleared flag lets the next
    // load through.
    if (rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded) return;
    if (states().riAdStatus == AdsStatus::Loading || !manager_.online()) return;
    services::adNetwork(manager_.world()).post(life(), [this] {
        auto& network = services::adNetwork(manager_.world());
        const auto request = network.newRequest();
        LogSender(manager_.world(), AdEvents::LoadRewardedInterstitialAd_H_ECPM);
        states().riAdStatus = AdsStatus::Loading;
        network.loadFullScreen(
            FullScreenFormat::RewardedInterstitial, manager_.AD_NETWORK_ID.Interstitial_Rewarded_Ad,
            request, life(), [this](Ad ad, const std::optional<AdError>& error) {
                if (error || !ad) {
                    log("rewarded interstitial ad failed to load an ad with error : " +
                        (error ? error->message : std::string("no ad")));
                    states().riAdStatus = AdsStatus::NoInventory;
                    return;
                }
                log("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
                rewardedInterstitialAd = std::move(ad);
                post(&FullScreenSlots::adLoadCallbackHighECPM);
                rewardedInterstitialHighECPMLoaded = true;
            });
    });
}

// Despite its name this handles the showing of the ad; the load result was dealt with before this
// step was queued.
void FullScreenSlots::adLoadCallbackHighECPM() {
    if (!rewardedInterstitialAd) return;
    FullScreenCallbacks cb;
    cb.owner = life();
    auto once = std::make_shared<Once>();
    cb.opened = [this, once] {
        if (std::exchange(once->opened, true)) return;
        OnRewardedInterstitialOpened();
    };
    cb.closed = [this, once] {
        if (std::exchange(once->closed, true)) return;
        OnRewardedInterstitialClosed();
    };
    cb.failedToShow = [this, once](const AdError& e) {
        once->opened = false;  // a failed show leaves the ad offered: its next show reports anew
        OnRewardedInterstitialFailedToShow(e.message);
    };
    rewardedInterstitialAd->attach(std::move(cb));
}

// Remains true while the ad is on screen, because the flag falls only when the ad closes.
// ShowRewardedInterstitialAd therefore asks canShow as well.
bool FullScreenSlots::rewardedInterstitialReady() const {
    return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded;
}

void FullScreenSlots::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialReady()) return;
    if (!rewardedInterstitialAd->canShow()) return;  // on screen already
    // Counted before the show, so the close finds a number above riGranted_. If show 1 fails and
    // show 2 succeeds, the close calls grant with 2 against 0: one reward is paid and riGranted_
    // becomes 2.
    ++riShows_;
    rewardedInterstitialAd->show();  // its earned-reward notification has no effect
}

void FullScreenSlots::OnRewardedInterstitialOpened() {
    LogSender(manager_.world(), AdEvents::RewardedInterstitialAdDisplayed_H_ECPM);
    states().riAdStatus = AdsStatus::NotLoaded;
    log("Rewarded interstitial ad full screen content opened.");
}

// Closing the ad is what pays the reward in this format. The flag and the status must both be
// reset before the load, which returns while the held ad is still flagged as loaded or the status
// is Loading.
void FullScreenSlots::OnRewardedInterstitialClosed() {
    rewardedInterstitialHighECPMLoaded = false;
    states().riAdStatus = AdsStatus::NotLoaded;
    grant(riShows_, riGranted_, "rewarded interstitial");
    LoadRewardedInterstitial();
    log("Rewarded interstitial ad full screen content closed.");
}

// The ad and its loaded flag are left alone, so the slot stays ready and the same ad can be
// offered again. No reward is paid for the failed show.
void FullScreenSlots::OnRewardedInterstitialFailedToShow(const std::string& error) {
    states().riAdStatus = AdsStatus::NotLoaded;
    log("Rewarded interstitial ad failed to open full screen content with error : " + error);
}

// --- app open

void FullScreenSlots::LoadAppOpenAd() {
    // An ad still held blocks the load whether or not it can be shown, so the close and
    // failed-show handlers must empty the field before the reload falls due.
    if (!manager_.initialized() || appOpenAd || !manager_.online()) return;
    auto& network = services::adNetwork(manager_.world());
    network.loadAppOpen(manager_.AD_NETWORK_ID.AppOpen_Ad, manager_.App_Orientation,
                        network.newRequest(), life(),
                        [this](Ad ad, const std::optional<AdError>& error) {
                            if (error) {
                                log("Failed to load the ad. (reason: " + error->message + ")");
                                return;
                            }
                            appOpenAd = std::move(ad);
                        });
}

// State 0 is the app going to the background and state 1 its return; other values are ignored. The
// screen is examined on leaving, because our ad may already have closed by the time the app is
// back.
void FullScreenSlots::OnAppStateChanged(int state) {
    if (state == 0) {
        // A trip to the background while our own ad covers the app is the ad's, not the
        // player's: its return shows nothing.
        backgroundUnderOurAd_ = fullScreenOnScreen();
        return;
    }
    if (state != 1) return;
    // Reading the flag also clears it, so it covers a single return. With an ad on screen, state 0
    // stores true and the next state 1 stops here; a later state 0 with no ad on screen stores
    // false, and its return goes on to ShowAppOpenAd.
    if (std::exchange(backgroundUnderOurAd_, false)) {
        log("ADLOG -> back from under a full screen ad: no app open ad");
        return;
    }
    ShowAppOpenAd();
}

void FullScreenSlots::ShowAppOpenAd() {
    if (!manager_.initialized() || !appOpenAd || isShowingAd_) return;
    if (fullScreenOnScreen()) {
        log("ADLOG -> a full screen ad is on screen: no app open ad over it");
        return;
    }
    if (!appOpenAd->canShow()) return;  // asked to show already
    // The callbacks are attached here and not at load time, and before show, so the opened report
    // finds its handler.
    AppOpenEventHandlers();
    appOpenAd->show();
}

void FullScreenSlots::AppOpenEventHandlers() {
    if (!appOpenAd) return;
    FullScreenCallbacks cb;
    cb.owner = life();
    auto once = std::make_shared<Once>();
    cb.opened = [this, once] {
        if (std::exchange(once->opened, true)) return;
        OnAppOpenOpened();
    };
    cb.closed = [this, once] {
        if (std::exchange(once->closed, true)) return;
        OnAppOpenClosed();
    };
    cb.failedToShow = [this, once](const AdError& e) {
        // A second failure report must stop here. The handler empties the field, which may hold a
        // newly loaded ad by then, and would schedule one more load.
        if (std::exchange(once->failed, true)) return;
        OnAppOpenFailedToPresent(e.message);
    };
    appOpenAd->attach(std::move(cb));
}

void FullScreenSlots::OnAppOpenOpened() {
    log("Displayed app open ad");
    // Raised on the opened report and not when the show is requested, so a show that fails before
    // opening leaves it false.
    isShowingAd_ = true;
    log("App open ad full screen content opened.");
}

void FullScreenSlots::OnAppOpenClosed() {
    log("Closed app open ad");
    // LoadAppOpenAd does nothing while an ad is held, so the field has to be empty when the reload
    // runs 2 scaled seconds later.
    appOpenAd.reset();
    isShowingAd_ = false;
    schedule("LoadAppOpenAd", kAppOpenReload, &FullScreenSlots::LoadAppOpenAd);
}

// Drops the ad and reloads after the same delay as a close. It leaves isShowingAd_ alone, since
// only an opened ad raises it.
void FullScreenSlots::OnAppOpenFailedToPresent(const std::string& error) {
    log("Failed to present the ad (reason: " + error + ")");
    appOpenAd.reset();
    schedule("LoadAppOpenAd", kAppOpenReload, &FullScreenSlots::LoadAppOpenAd);
}

}  // namespace game

/*
 * Runs the game's ads: it starts the ad network, issues the first loads and passes show, hide and
 * readiness requests on to the slots. Awake settles which manager is the live one and which
 * identifiers it uses, Start schedules AdNetwork_Init, and the first matching ready adapter leads
 * to startBlock. Requests are recorded with the ad service before the slots are asked. The live
 * instance, the reward callback and the log switch belong to the world and not to one manager, so
 * the static accessors reach them without an instance.
 */
#include "game/ads/ads_manager.h"

#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/ads/ad_events.h"
#include "game/ads/network_slots.h"
#include "services/ad_network.h"
#include "services/ad_service.h"

namespace game {

namespace {
struct AdsManagerStatics {
    eng::Ref<AdsManager> instance;
    AdsManager::Delegate_Reward notifyReward;
    bool logs = false;
};
}  // namespace

// slots_ is filled here and setSlots replaces null with a new NetworkSlots, which is why the
// methods below use it without a check.
AdsManager::AdsManager() : slots_(std::make_unique<NetworkSlots>(*this)) {}
AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance(eng::World& world) {
    return world.statics<AdsManagerStatics>().instance.get();
}

AdsManager::Delegate_Reward& AdsManager::NotifyReward(eng::World& world) {
    return world.statics<AdsManagerStatics>().notifyReward;
}

bool& AdsManager::Logs(eng::World& world) {
    return world.statics<AdsManagerStatics>().logs;
}

// Slots put in after startBlock has run get no first loads from it, though they do receive app
// state changes, as that callback reads slots_ when it is called.
void AdsManager::setSlots(std::unique_ptr<AdSlots> slots) {
    slots_ = slots ? std::move(slots) : std::make_unique<NetworkSlots>(*this);
}

// Stricter than the test in Show_Ad_Inter, which does not ask the platform whether it is online.
bool AdsManager::online() const {
    const auto& service = services::ads(world());
    return service.online() && service.mayRequestAds() &&
           world().system<eng::PlatformServices>().online();
}

void AdsManager::Awake() {
    world().system<eng::PlatformServices>().setSleepTimeout(eng::kNeverSleep);
    auto& statics = world().statics<AdsManagerStatics>();
    if (!statics.instance) {
        statics.instance = this;
        world().keepOnLoad(gameObject());
    } else {
        world().destroy(gameObject());  // the live instance and its state stay as they are
    }
    log().write(std::string("isTest  ").append(Test_Ads ? "True" : "False"));
    // A duplicate manager gets this far too, but the choice lands in its own member. For the live
    // one it is made before Start schedules the network start, so the record is ready for the
    // first loads.
    AD_NETWORK_ID = Test_Ads ? Test_Ids.record() : Ad_Ids;
}

void AdsManager::Start() {
    // Keeps a duplicate that Awake has marked for destruction from starting the network a second
    // time.
    if (Instance(world()) != this) return;
    Invoke("AdNetwork_Init", 1.0, [this] { AdNetwork_Init(); });
}

void AdsManager::AdNetwork_Init() {
    LogSender(world(), AdEvents::Initializing);
    services::adNetwork(world()).initialize(
        lifeWatch(), [this](const std::vector<services::AdapterStatus>& adapters) {
            for (const auto& a : adapters) {
                if (a.state == services::AdapterStatus::NotReady) {
                    Logging::Log(world(), "ADLOG -> Adapter: " + a.description +
                                              " not ready.Name=" + a.name);
                } else if (a.state == services::AdapterStatus::Ready) {
                    // Sent for each ready adapter: three of them give three Initialized events,
                    // while the ads start at most once.
                    LogSender(world(), AdEvents::Initialized);
                    MediationAdapterConsent(a.name);
                }
            }
        });
}

void AdsManager::MediationAdapterConsent(std::string_view AdapterClassname) {
    // A name may hold both words, and several adapters may match: the block runs once.
    const bool matches = AdapterClassname.find("ExampleClass") != std::string_view::npos ||
                         AdapterClassname.find("MobileAds") != std::string_view::npos;
    // The match is case-sensitive. If no ready adapter's name holds either word, the first loads
    // are not issued from here.
    if (!matches) return;
    if (isAdNetworkInitialized) {
        Logging::Log(world(), std::string("ADLOG -> Adapter ")
                                  .append(AdapterClassname)
                                  .append(" is ready; the ads have started already"));
        return;
    }
    startBlock();
}

void AdsManager::startBlock() {
    // Set before the loads, so that a call coming back into MediationAdapterConsent during one of
    // them finds the ads started and does not run the block again.
    isAdNetworkInitialized = true;
    ++startBlockRuns_;
    slots_->LoadAppOpenAd();
    slots_->Load_Banner1();
    slots_->Load_Banner2();
    slots_->Load_M_Banner();
    slots_->LoadInterAd();
    slots_->LoadRewardedInterstitial();
    slots_->LoadRewarded_Ad();
    // A second run of this block would subscribe again and pass each state change to the slots
    // twice. The cast relies on AppState using the numbers OnAppStateChanged expects, 0 for
    // background and 1 for return.
    world().system<eng::PlatformServices>().subscribe(
        *this, [this](eng::AppState state) { slots_->OnAppStateChanged(static_cast<int>(state)); });
}

void AdsManager::adLog(std::string_view line) {
    Logging::Log(world(), "ADLOG -> " + std::string(line));
}

// Stops an exception from a slot and logs it, so the caller carries on as if the request had done
// nothing. The second catch takes thrown values that are not std::exception and so have no what().
template <class F>
void AdsManager::guarded(std::string_view what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        adLog(std::string(what) + " failed: " + e.what());
    } catch (...) {
        adLog(std::string(what) + " failed");
    }
}

// Prepares for an interstitial but does not show it; InterAd_Show does that. The callback takes
// one of two ways: it is handed to the pause screen, or it is called here before returning.
void AdsManager::Show_Ad_Inter(LoadingComplete callback, bool fakeLoading) {
    auto& service = services::ads(world());
    std::string detail = callback ? "callback" : "no callback";
    if (fakeLoading) detail += ", fake loading";
    service.record("Show_Ad_Inter", detail);
    if (service.online() && service.mayRequestAds() && slots_->interstitialShowable()) {
        if (auto* screen = Fake_load.get()) {
            // The screen gets its callback and mode before it opens, so both are in place when
            // OpenFake_Loading runs. The return matters as well: callback has been moved from and
            // must not reach the call at the end.
            screen->Notify = std::move(callback);
            screen->IsFakeLoading = fakeLoading;
            screen->OpenFake_Loading();
            return;
        }
        adLog("Fake_load is not set, no pause screen");
    }
    // Reached when the service is offline, requests are not allowed, no ad is showable or there is
    // no screen, so the game still continues.
    if (callback) callback();
}

void AdsManager::InterAd_Show() {
    services::ads(world()).record("InterAd_Show");
    // Asks the slots again, since an ad that was showable in Show_Ad_Inter may be gone by now.
    if (slots_->sdkStarted() && slots_->interstitialPrimary() && slots_->interstitialShowable()) {
        services::ads(world()).record("event", "Interstitial_WillDisplay_High_Ecpm");
        LogSender(world(), AdEvents::Interstitial_WillDisplay_High_Ecpm);
        slots_->showInterstitial();
    }
}

void AdsManager::Show_Ad_Reward(Delegate_Reward _delegate) {
    services::ads(world()).record("Show_Ad_Reward", _delegate ? "callback" : "no callback");
    // Stored before the checks, so it replaces the callback of an earlier request even when no ad
    // follows; an empty delegate clears it.
    NotifyReward(world()) = std::move(_delegate);
    if (!services::ads(world()).mayRequestAds()) {
        adLog("ads may not be requested (no consent): no rewarded ad");
        return;
    }
    // The two rewarded formats take turns through a. At 0 a held rewarded ad is shown and a
    // becomes 1; the next request then asks for the rewarded interstitial and sets it back to 0. A
    // rewarded ad that is not loaded leaves a at 0.
    if (a == 0) {
        // Outside the primary mode the held test is skipped and ShowRewardedAd is left to deal
        // with what it has.
        if (slots_->rewardedPrimary() && !slots_->rewardedHeld()) {
            adLog("rewarded ad not loaded");
            return;  // the next request tries the rewarded ad again
        }
        services::ads(world()).record("ShowRewardedAd");
        slots_->ShowRewardedAd();
        a = 1;
    } else if (a == 1) {
        services::ads(world()).record("ShowRewardedInterstitialAd");
        slots_->ShowRewardedInterstitialAd();
        a = 0;
    }
}

void AdsManager::RewardGranted() {
    services::ads(world()).record("RewardGranted");
    if (auto& notify = NotifyReward(world())) {
        // Calling through the reference would let an assignment to NotifyReward destroy the
        // function while it is running; the copy keeps it alive.
        const Delegate_Reward call = notify;  // the callback may replace itself
        call();
    }
}

void AdsManager::Show_BannerAd1() {
    services::ads(world()).record("Show_BannerAd1");
    // Showing a banner is guarded, whereas an exception from hiding or destroying one goes on to
    // the caller.
    guarded("Show_Banner1", [&] { slots_->Show_Banner1(); });
}
void AdsManager::Hide_BannerAd1() {
    services::ads(world()).record("Hide_BannerAd1");
    slots_->Hide_Banner1();
}
void AdsManager::Show_BannerAd2() {
    services::ads(world()).record("Show_BannerAd2");
    guarded("Show_Banner2", [&] { slots_->Show_Banner2(); });
}
void AdsManager::Hide_BannerAd2() {
    services::ads(world()).record("Hide_BannerAd2");
    slots_->Hide_Banner2();
}
void AdsManager::Show_BannerAd_Medium(AdPosition ad_pos) {
    // The position is recorded as its number, so Center appears as "pos=6".
    services::ads(world()).record("Show_BannerAd_Medium",
                                  "pos=" + std::to_string(static_cast<int>(ad_pos)));
    guarded("ShowMediumBanner", [&] { slots_->ShowMediumBanner(ad_pos); });
}
void AdsManager::Hide_BannerAd_Medium() {
    services::ads(world()).record("Hide_BannerAd_Medium");
    slots_->HideMediumBannerEvent();
}
void AdsManager::Destroy_Banner1() {
    services::ads(world()).record("Destroy_Banner1");
    slots_->Destroy_Banner1();
}
void AdsManager::Destroy_Banner2() {
    services::ads(world()).record("Destroy_Banner2");
    slots_->Destroy_Banner2();
}
void AdsManager::DestroyMediumBanner() {
    services::ads(world()).record("DestroyMediumBanner");
    slots_->DestroyMediumBanner();
}

// Answers from the slots alone. It can be true while Show_Ad_Inter still skips the ad, for
// instance when ads may not be requested.
bool AdsManager::InterAdReady() const {
    return slots_->interstitialShowable();
}
// Does not look at whose turn it is: with a at 1, the next Show_Ad_Reward asks for the rewarded
// interstitial even if this is true.
bool AdsManager::IsRewardedAdReady() const {
    return slots_->rewardedShowable();
}
bool AdsManager::IsRewardedInterstitialAdReady() const {
    return slots_->rewardedInterstitialReady();
}
bool AdsManager::IsBanner_1Ready() const {
    return slots_->isSmallBannerLoadedFirst();
}
bool AdsManager::IsBanner_2Ready() const {
    return slots_->isSmallBannerLoadedSecond();
}
bool AdsManager::IsBanner_MReady() const {
    return slots_->isMediumBannerLoaded();
}
bool AdsManager::IsAppopenAdAvailable() const {
    return slots_->appOpenHeld();
}

void AdsManager::check(eng::SceneCheck& check) const {
    // Fake_load is declared as required for the scene check, yet Show_Ad_Inter copes without it by
    // logging a line and running the callback at once.
    check.require("Fake_load", Fake_load);
}

}  // namespace game

/*
 * Runs the break as a small state machine. A request raises the cover and starts a coroutine that
 * freezes game time, waits in real time, unfreezes, schedules the hand-back and asks for the
 * interstitial. `breaking_` lasts from the request to the hand-back, while `holdsTime_` marks only
 * the frozen part. ShowNextScreen is the shared exit, reached by the scheduled call, an inactive
 * object or a disable.
 */
#include "game/ads/inter_ad_calling.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"
#include "game/ads/ads_manager.h"
#include "services/ad_service.h"

namespace game {

namespace {
constexpr double kBreakSeconds = 2.0;       // real time, game time held
constexpr double kNextScreenSeconds = 0.2;  // game time, after the ad was asked for
}  // namespace

void InterAd_Calling::OpenFake_Loading() {
    services::ads(world()).record("OpenFake_Loading", IsFakeLoading ? "fake" : "");
    if (breaking_) {
        log().write("ADLOG -> a short break is already under way");
        return;
    }
    if (auto* screen = Loading.get())
        screen->SetActive(true);
    else
        log().write("ADLOG -> InterAd_Calling: Loading is not set, the break shows no screen");
    breaking_ = true;
    startedAt_ = world().time().realNow();
    // An inactive object cannot run the coroutine. Ending the break here clears `breaking_`, which
    // would otherwise turn away later requests.
    if (!gameObject().activeInHierarchy()) {
        log().write("ADLOG -> InterAd_Calling is inactive, the break hands back at once");
        ShowNextScreen();
        return;
    }
    StartCoroutine(ShowInt(), "ShowInt");
}

eng::Routine InterAd_Calling::ShowInt() {
    log().write("ShowInt");
    world().time().setTimeScale(0);
    holdsTime_ = true;
    co_await eng::WaitForSecondsRealtime{kBreakSeconds};
    releaseTime();
    // Game time must run again before this call, since the delay counts game time and would never
    // pass at scale 0. Scheduling ahead of the ad request means the hand-back comes even without
    // an AdsManager.
    Invoke("ShowNextScreen", kNextScreenSeconds, [this] { ShowNextScreen(); });
    if (auto* ads = AdsManager::Instance(world()))
        ads->InterAd_Show();
    else
        log().write("ADLOG -> InterAd_Calling: no AdsManager, no interstitial");
}

void InterAd_Calling::ShowNextScreen() {
    releaseTime();
    const bool wasBreaking = breaking_;
    breaking_ = false;
    if (IsFakeLoading) {
        Fake_Load();
    } else if (wasBreaking && Notify) {
        // The member is emptied before the call, so a new `Notify` stored by the callback itself
        // is kept.
        const auto notify = std::move(Notify);  // once per break
        Notify = nullptr;
        notify();
    }
    if (auto* screen = Loading.get()) screen->SetActive(false);
}

void InterAd_Calling::Fake_Load() {
    if (auto* panel = FakeLoading.get())
        panel->SetActive(true);
    else
        log().write("ADLOG -> InterAd_Calling: FakeLoading is not set");
    if (auto* ads = AdsManager::Instance(world())) {
        ads->Show_BannerAd_Medium(AdPosition::BottomLeft);
        ads->Hide_BannerAd1();
    }
}

void InterAd_Calling::Update() {
    if (!breaking_) return;
    if (auto* bar = LoadingBar.get()) {
        const double shown = eng::ticksToSeconds(world().time().realNow() - startedAt_);
        // Half a second in, 0.5 / 2.0 fills a quarter of the bar; the clamp keeps it full while
        // the hand-back is pending.
        bar->fillAmount = static_cast<float>(std::clamp(shown / kBreakSeconds, 0.0, 1.0));
    }
}

void InterAd_Calling::releaseTime() {
    // Without this guard, an exit that never froze time would overwrite a time scale set
    // elsewhere.
    if (!holdsTime_) return;
    holdsTime_ = false;
    world().time().setTimeScale(1);
}

void InterAd_Calling::OnDisable() {
    // Deactivating the object stops ShowInt: the break is over, and the game must not stay
    // frozen. The pending ShowNextScreen still runs (and hands back) if it was scheduled.
    releaseTime();
    if (breaking_ && !IsInvoking("ShowNextScreen")) {
        log().write("ADLOG -> the short break was cut short");
        ShowNextScreen();  // hands back as a break that showed no ad
    }
}

void InterAd_Calling::OnDestroy() {
    // A callback still stored at this point is dropped, not called.
    releaseTime();
    breaking_ = false;
    Notify = nullptr;
}

void InterAd_Calling::check(eng::SceneCheck& check) const {
    check.require("Loading", Loading);
    check.require("FakeLoading", FakeLoading);
}

}  // namespace game

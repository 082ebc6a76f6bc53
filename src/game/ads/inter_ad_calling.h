// The pause screen shown before an interstitial ("a short break"): it covers the game,
// holds game time for 2 s of real time, asks the ad manager to show the interstitial and,
// 0.2 s of game time later, closes and hands back through `Notify` (or, with
// `IsFakeLoading`, brings up the fake-loading panel and the medium banner instead).
//
// It lives with the ad manager (the long-lived objects), so a break outlasts a scene
// change. However a break ends, or is cut short (its object deactivated or destroyed), the
// time scale is 1 afterwards. `Notify` is taken when the break ends and called at most once;
// callers store weakly bound callbacks (Component::bind).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class GameObject;
class Picture;
}  // namespace eng

namespace game {

class InterAd_Calling : public eng::Component {
  public:
    ENG_COMPONENT(InterAd_Calling)

    eng::Ref<eng::GameObject> Loading;      // the screen covering the game during the break
    eng::Ref<eng::GameObject> FakeLoading;  // the fake-loading panel
    eng::Ref<eng::Picture> LoadingBar;      // a bar on the screen, filled with real time

    std::function<void()> Notify;  // invoked when the break is over (unless IsFakeLoading)
    bool IsFakeLoading = false;

    // Opens the screen and starts the break (returns at once). A break already under way
    // goes on: the new request only replaces its callback and flag.
    void OpenFake_Loading();
    eng::Routine ShowInt();
    void ShowNextScreen();
    void Fake_Load();

    bool breaking() const { return breaking_; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void check(eng::SceneCheck& check) const override;

  private:
    // Puts the time scale back to 1 once, when the break no longer holds it.
    void releaseTime();

    bool breaking_ = false;
    bool holdsTime_ = false;
    long long startedAt_ = 0;  // real ticks
};

}  // namespace game

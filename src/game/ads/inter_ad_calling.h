// The pause screen shown before an interstitial: it covers the game, holds game time for
// 2 s of real time, shows the interstitial and then hands back through `Notify`.
//
// For now only what the ad requests hand it: the callback, the fake-loading flag and the
// call that opens it. Opening it hands control straight back, as if no ad were shown.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace game {

class InterAd_Calling : public eng::Component {
  public:
    ENG_COMPONENT(InterAd_Calling)

    std::function<void()> Notify;  // invoked when the break is over (unless IsFakeLoading)
    bool IsFakeLoading = false;

    void OpenFake_Loading();
};

}  // namespace game

/*
 * Drives two timed bar screens, the splash and the loading screen; the bars follow frame time, not
 * real loading work. LoadingScene puts the target's name in the world's statics, where it outlasts
 * the calling scene, and opens the loading scene. There Update fills the bar and LoadNextScene
 * reads the name back. The splash shares fillBar but goes on to the menu.
 */
#include "game/shell/loading.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"

namespace game {

namespace {
struct LoadingStatics {
    std::string sceneToLoad;
};
}  // namespace

// Adds 0.2 per second, so an empty bar takes 5 seconds; a 0.05 s frame adds 0.01. The clamp stops
// at exactly 1.0f, which is why the equality test can be relied on.
bool fillBar(eng::Picture& bar, float frameSeconds) {
    if (bar.fillAmount < 1.0f)
        bar.fillAmount = std::clamp(bar.fillAmount + 0.2f * frameSeconds, 0.0f, 1.0f);
    return bar.fillAmount == 1.0f;
}

void splash::Update() {
    auto* bar = Bar.get();
    if (!bar || left_) return;
    if (fillBar(*bar, world().time().deltaTime())) {
        // Raised before the load, so a further Update with the bar still full does not ask for the
        // scene again.
        left_ = true;
        world().loadScene("MainMenu");
    }
}

void splash::check(eng::SceneCheck& check) const {
    check.require("Bar", Bar);
}

std::string& Loading::SceneToLoad(eng::World& world) {
    return world.statics<LoadingStatics>().sceneToLoad;
}

void Loading::LoadingScene(eng::World& world, const std::string& sceneName) {
    SceneToLoad(world) = sceneName;
    world.loadScene(kSceneName);
}

void Loading::Start() {
    if (auto* manager = AdsManager::Instance(world())) {
        manager->Show_BannerAd_Medium(AdPosition::Center);
        manager->Hide_BannerAd1();
    } else {
        log().write("Loading: no AdsManager; no banners");
    }
    Invoke("ads", kAdDelaySeconds, [this] { ads(); });
}

void Loading::Update() {
    auto* bar = Bar.get();
    if (!bar || left_) return;
    if (fillBar(*bar, world().time().deltaTime())) {
        left_ = true;
        LoadNextScene();
    }
}

void Loading::LoadNextScene() {
    // Reverses the banner swap made in Start, before the next scene is requested.
    if (auto* manager = AdsManager::Instance(world())) {
        manager->Show_BannerAd1();
        manager->Hide_BannerAd_Medium();
    }
    const std::string& next = SceneToLoad(world());
    // The name is empty when this scene was opened without LoadingScene ever having stored one.
    if (next.empty()) {
        log().write("Loading: no scene to load; the menu opens");
        world().loadScene("MainMenu");
        return;
    }
    world().loadScene(next);
}

void Loading::ads() {
    if (auto* manager = AdsManager::Instance(world()))
        manager->Show_Ad_Inter(nullptr, false);
    else
        log().write("Loading: no AdsManager; no interstitial");
}

void Loading::check(eng::SceneCheck& check) const {
    check.require("Bar", Bar);
}

}  // namespace game

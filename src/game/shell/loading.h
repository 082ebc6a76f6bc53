// The splash and the loading screen: a bar that fills at 0.2 a second, so five seconds from
// empty, and the scene that opens when it is full: "MainMenu" after the splash, after the
// loading screen the scene asked for by Loading::LoadingScene. The loading screen shows the
// medium banner in the middle of the screen while it runs (small banner 1 hidden) and asks
// for an interstitial half a second in, which the bar does not wait for; as it leaves, the
// banners are as they were.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"

namespace eng {
class World;
}

namespace game {

// The bar rule both screens share: adds 0.2 x the frame's seconds to a fill below 1, kept
// within 0 to 1; true when the fill is now exactly 1.
bool fillBar(eng::Picture& bar, float frameSeconds);

class splash : public eng::Component {
  public:
    ENG_COMPONENT(splash)
    eng::Ref<eng::Picture> Bar;

    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    bool left_ = false;
};

class Loading : public eng::Component {
  public:
    ENG_COMPONENT(Loading)
    static constexpr const char* kSceneName = "Loading";
    static constexpr double kAdDelaySeconds = 0.5;

    // The scene the loading screen opens next (kept across the load into "Loading").
    static std::string& SceneToLoad(eng::World& world);
    // Stores `sceneName` and loads "Loading".
    static void LoadingScene(eng::World& world, const std::string& sceneName);

    eng::Ref<eng::Picture> Bar;

    void Start() override;
    void Update() override;
    // Banners back as they were, then SceneToLoad replaces this scene.
    void LoadNextScene();
    // Asks for an interstitial (no callback, no fake loading).
    void ads();
    void check(eng::SceneCheck& check) const override;

  private:
    bool left_ = false;
};

}  // namespace game

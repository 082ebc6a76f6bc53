// The scene's game manager: what every screen of the game reaches through it. Each scene that
// needs one has its own; GameManager::instance names the current scene's, the newest one
// created, and reads nullptr once that scene is gone. For now it carries the level's
// confetti, which the before/after reveal shows, and the menu's two volume sliders: as the
// manager starts, each takes its stored level, and every change then goes to the sound
// manager, which stores it ("Sound", "Music"). A scene without sliders skips that set-up.
// The buttons' handlers (game_manager_flow.cpp) move between the screens through the loading
// screen, click, leave a level (recording progress), open a web link and quit; a link and
// quitting go through the grown-ups' check first, and only http and https links are opened.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"

namespace eng {
class World;
}

namespace game {

class ParentalGate;

class GameManager : public eng::Component {
  public:
    ENG_COMPONENT(GameManager)

    // The current scene's manager, or nullptr when the scene has none (or it is gone).
    static GameManager* instance(eng::World& world);

    // --- authored with the scene
    eng::Ref<eng::GameObject> P_Confitte;  // the level's confetti, shown by the reveal
    eng::Ref<eng::Slider> sound_Slider;    // optional: the effects volume, 0 to 1
    eng::Ref<eng::Slider> music_Slider;    // optional: the music volume, 0 to 1
    eng::Ref<ParentalGate> parentalGate;   // optional: needed where links or exit are offered

    // Shows the confetti; a scene without one gets a log line and nothing else.
    void ShowConfetti();

    // --- the buttons' handlers
    // Click (one-shot 1), then the scene `Str` through the loading screen. The two are one.
    void GoToHome(const std::string& Str);
    void PlayButton(const std::string& Str);
    // One-shot 0.
    void ButtonClick();
    // After the grown-ups' check, opens an http or https link in the browser; any other link
    // is logged and refused.
    void OpenLink(const std::string& link);
    // After the grown-ups' check: the click unless a one-shot still sounds, then quit.
    void Exit();
    // Leaving a level: towards "LevelSelection" the level's completion is recorded (a first
    // completion opens the next card); then the click unless one sounds, and `Str` through
    // the loading screen.
    void SceneChange(const std::string& Str);
    // Opens the lowest closed card (see level_progress.h).
    void GetNextUnlock();
    // Whether `link` is one OpenLink opens: http:// or https://, a host, no spaces or
    // control characters.
    static bool isOpenableLink(const std::string& link);

    // Becomes the instance of this run's current scene.
    void Awake() override;
    // The sliders take the stored levels and are wired to the sound manager.
    void Start() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game

// The scene's game manager: the instance follows the current scene, the confetti, and the
// volume sliders wired to the sound manager.
#include "game/shell/game_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/slider.h"
#include "game/shell/long_lived.h"
#include "game/shell/sound_manager.h"

namespace {

using game::GameManager;

// A scene with a game manager and its confetti (hidden until the reveal).
void sceneWithManager(eng::World& world) {
    // Used as the builder for more than one scene, so each load makes a manager and confetti of
    // its own.
    auto& gmObj = world.createObject("GameManager");
    auto& confetti = world.createObject("Confetti");
    confetti.SetActive(false);
    gmObj.add<GameManager>().P_Confitte = &confetti;
}

// Walks through three scenes to show that the instance is tied to the scene: null before any load,
// the new scene's manager after a change, and null again in a scene that has none.
TEST(GameManager, InstanceNamesTheCurrentScenesManagerAndIsEmptyWithoutOne) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("A", sceneWithManager);
    w.scenes().add("B", sceneWithManager);
    w.scenes().add("Plain", [](eng::World& world) { world.createObject("Nothing"); });
    EXPECT_EQ(GameManager::instance(w), nullptr);

    ASSERT_TRUE(w.loadSceneNow("A"));
    // Held as a Ref because it turns empty when its object is destroyed. A plain pointer could not
    // be tested once the scene has gone.
    eng::Ref<GameManager> first = GameManager::instance(w);
    ASSERT_TRUE(first);

    // Unlike loadSceneNow, this only asks for the change. The steps that follow carry it out, and
    // the checks have to come after them.
    w.loadScene("B");
    w.steps(2);
    EXPECT_FALSE(first) << "the first scene's manager went with its scene";
    GameManager* second = GameManager::instance(w);
    ASSERT_NE(second, nullptr) << "the new scene's own manager";
    EXPECT_FALSE(second->isDestroyed());

    w.loadScene("Plain");
    w.steps(2);
    EXPECT_EQ(GameManager::instance(w), nullptr) << "the old scene's manager is gone with it";
}

TEST(GameManager, ShowConfettiShowsItAndAManagerWithoutOneOnlyLogs) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("A", sceneWithManager);
    ASSERT_TRUE(w.loadSceneNow("A"));
    GameManager* gm = GameManager::instance(w);
    ASSERT_NE(gm, nullptr);
    // Makes sure the confetti starts hidden, otherwise the check after ShowConfetti would prove
    // nothing.
    ASSERT_FALSE(gm->P_Confitte->activeSelf());
    gm->ShowConfetti();
    EXPECT_TRUE(gm->P_Confitte->activeInHierarchy());

    // The second call must get by without an object to show, leaving a log line as the only trace.
    gm->P_Confitte = nullptr;
    gm->ShowConfetti();
    EXPECT_TRUE(w.log().contains("GameManager: P_Confitte is not set; no confetti"));
}

// A settings panel: the sound slider across screen x 560 to 960 at y 740, the music slider
// across x 960 to 1360 at y 340 (a 1920x1080 overlay), and the sound manager.
void settingsScene(eng::World& world) {
    game::addLongLivedObjects(world);
    auto& canvasObj = world.createObject("Canvas");
    canvasObj.add<eng::Canvas>().renderMode = eng::RenderMode::ScreenSpaceOverlay;
    auto slider = [&](const char* name, eng::Vec2 at) -> eng::Slider& {
        auto& o = world.createObject(name, &canvasObj);
        // Positions are offsets from the centre of the screen at 960, 540. The sound slider's
        // centre is 960 - 200 = 760, and half its width of 400 each way gives 560 to 960, at
        // height 540 + 200 = 740.
        o.transform().setSizeDelta({400, 40});
        o.transform().setAnchoredPosition(at);
        o.add<eng::Picture>();
        return o.add<eng::Slider>();
    };
    auto& gm = world.createObject("GameManager").add<GameManager>();
    gm.sound_Slider = &slider("SoundSlider", {-200, 200});
    gm.music_Slider = &slider("MusicSlider", {200, -200});
}

TEST(GameManager, TheSlidersShowTheStoredLevelsAndEveryChangeReachesTheSoundManager) {
    eng::World w;
    eng::setUpEngine(w);
    // Stored before the scene loads, since the manager sets its sliders from these values when it
    // starts. The two levels differ so that swapped sliders would show.
    eng::prefs(w).setFloat("Sound", 0.5f);
    eng::prefs(w).setFloat("Music", 0.25f);
    w.scenes().add("Menu", settingsScene);
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    // The manager does its start work in this step; before it the sliders need not show the stored
    // levels yet.
    w.step();
    GameManager* gm = GameManager::instance(w);
    game::SoundManager* sound = game::SoundManager::Instance(w);
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(gm->sound_Slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(gm->music_Slider->value(), 0.25f);

    eng::ScriptedInput finger{w};
    // (860 - 560) / 400 = 0.75. One sound level drives two sources, Other and Tool, while the
    // music has its own, so all three and both stored values are worth checking.
    finger.tap({860, 740});  // three quarters along the sound slider
    EXPECT_FLOAT_EQ(eng::prefs(w).getFloat("Sound"), 0.75f);
    EXPECT_FLOAT_EQ(sound->audio_src_Other->volume(), 0.75f);
    EXPECT_FLOAT_EQ(sound->audio_src_Tool->volume(), 0.75f);
    EXPECT_FLOAT_EQ(eng::prefs(w).getFloat("Music"), 0.25f) << "the music was not touched";

    // The press lands at (1300 - 960) / 400 = 0.85 and the drag ends at (1060 - 960) / 400 = 0.25.
    // The preference, the source and the slider must all agree on the last position.
    finger.press({1300, 340});
    finger.move({1060, 340}, 3);  // dragged down to a quarter
    finger.release();
    EXPECT_FLOAT_EQ(eng::prefs(w).getFloat("Music"), 0.25f);
    EXPECT_FLOAT_EQ(sound->audio_src_Bg->volume(), 0.25f);
    EXPECT_FLOAT_EQ(gm->music_Slider->value(), 0.25f);
}

TEST(GameManager, WithoutASoundManagerTheSlidersAreLeftAloneWithALogLine) {
    eng::World w;
    eng::setUpEngine(w);
    // Leaves out the long-lived objects that the settings scene adds, so there is no sound
    // manager, and sets only the music slider, so the manager also has to cope with a missing
    // sound slider.
    w.scenes().add("Menu", [](eng::World& world) {
        auto& o = world.createObject("Slider");
        world.createObject("GameManager").add<GameManager>().music_Slider = &o.add<eng::Slider>();
    });
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    w.step();
    EXPECT_TRUE(
        w.log().contains("GameManager: no SoundManager; the volume sliders stay as they are"));
    GameManager::instance(w)->music_Slider->setValue(0.4f);  // nothing to reach, nothing breaks
    // The slider was never wired up, so moving it must not store a level either.
    EXPECT_FALSE(eng::prefs(w).hasKey("Music"));
}

}  // namespace

// The sound manager: one instance per run, the stored volumes, one-shots and tool sounds.
#include "game/shell/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/shell/long_lived.h"

namespace {

using game::SoundManager;

struct SoundWorld {
    eng::World w;
    SoundManager* sound = nullptr;
    eng::RecordingAudioBackend* rec = nullptr;

    explicit SoundWorld(const std::filesystem::path* dataDir = nullptr) {
        eng::setUpEngine(w);
        if (dataDir) eng::prefs(w).open(*dataDir);
        rec = w.system<eng::AudioSystem>().recording();
        game::addLongLivedObjects(w);
        sound = SoundManager::Instance(w);
        w.step();
    }
    eng::AudioSource& effects() { return *sound->audio_src_Other.get(); }
    eng::AudioSource& toolSource() { return *sound->audio_src_Tool.get(); }
    eng::AudioSource& music() { return *sound->audio_src_Bg.get(); }
};

int countNamed(eng::World& w, const std::string& name) {
    int n = 0;
    for (auto* r : w.roots()) n += (r->name() == name && !r->isDestroyed()) ? 1 : 0;
    return n;
}

TEST(SoundManager, ASecondInstanceDestroysItselfAndTheFirstSurvivesSceneLoads) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("A", [](eng::World& world) { game::addLongLivedObjects(world); });
    w.scenes().add("B", [](eng::World& world) { game::addLongLivedObjects(world); });
    ASSERT_TRUE(w.loadSceneNow("A"));
    SoundManager* first = SoundManager::Instance(w);
    ASSERT_NE(first, nullptr);
    first->Sound_vol(0.3f);
    w.loadScene("B");
    w.steps(2);
    EXPECT_EQ(SoundManager::Instance(w), first);
    EXPECT_EQ(countNamed(w, "SoundManager"), 1);
    EXPECT_FLOAT_EQ(first->audio_src_Other->volume(), 0.3f);
    EXPECT_FLOAT_EQ(eng::prefs(w).getFloat("Sound"), 0.3f);
}

TEST(SoundManager, FirstRunWritesBothKeysAsOneAndKeepsTheSetUpVolumes) {
    eng::World w;
    eng::setUpEngine(w);
    auto& o = w.createObject("SoundManager");
    o.SetActive(false);
    auto& bg = w.createObject("Music", &o).add<eng::AudioSource>();
    auto& tool = w.createObject("Tool", &o).add<eng::AudioSource>();
    auto& other = w.createObject("Effects", &o).add<eng::AudioSource>();
    auto& sound = o.add<SoundManager>();
    sound.audio_src_Bg = &bg;
    sound.audio_src_Tool = &tool;
    sound.audio_src_Other = &other;
    bg.setVolume(0.5f);
    other.setVolume(0.4f);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(bg.volume(), 0.5f);  // kept until a slider moves
    EXPECT_FLOAT_EQ(other.volume(), 0.4f);
    EXPECT_TRUE(eng::prefs(w).hasKey("Sound"));
    EXPECT_TRUE(eng::prefs(w).hasKey("Music"));
    EXPECT_FLOAT_EQ(sound.SoundCheck(true), 1.0f);
    EXPECT_FLOAT_EQ(sound.SoundCheck(false), 1.0f);
    int ones = 0;
    for (const auto& m : w.log().messages()) ones += m == "1" ? 1 : 0;
    EXPECT_EQ(ones, 2);  // each value read back
    // Enabled again with the keys present: the stored levels are applied.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(bg.volume(), 1.0f);
    EXPECT_FLOAT_EQ(other.volume(), 1.0f);
}

TEST(SoundManager, CompPlaySkipsWhileEffectsSoundAndOtherwiseOverlaps) {
    SoundWorld s;
    s.sound->PlaySingleSound(1, false);
    EXPECT_TRUE(s.effects().isPlaying());
    s.sound->PlaySingleSound(1, true);  // still playing: nothing
    EXPECT_EQ(s.rec->playCount("sfx/1"), 1);
    s.sound->PlaySingleSound(1, false);  // overlaps
    EXPECT_EQ(s.rec->playCount("sfx/1"), 2);
    EXPECT_EQ(s.rec->playingCount(), 3);  // two one-shots and the music
    s.w.runSeconds(1.1);                  // both clips over
    EXPECT_FALSE(s.effects().isPlaying());
    s.sound->PlaySingleSound(1, true);
    EXPECT_EQ(s.rec->playCount("sfx/1"), 3);
    s.sound->StopSingleSound();
    EXPECT_FALSE(s.effects().isPlaying());
}

TEST(SoundManager, AToolSoundReplacesTheLastAndAnyStopStopsIt) {
    SoundWorld s;
    s.sound->PlayToolSound(1, true);
    EXPECT_EQ(s.toolSource().clip, "tool/1");
    EXPECT_TRUE(s.toolSource().isPlaying());
    s.sound->PlayToolSound(3, true);
    EXPECT_EQ(s.toolSource().clip, "tool/3");
    EXPECT_EQ(s.rec->playCount("tool/3"), 1);
    s.w.runSeconds(3);  // keeps sounding while the tool works
    EXPECT_TRUE(s.toolSource().isPlaying());
    s.sound->PlayToolSound(5, true);
    s.sound->PlayToolSound(6, false);  // the index of a stop is not used
    EXPECT_FALSE(s.toolSource().isPlaying());
    EXPECT_TRUE(s.music().isPlaying());
}

TEST(SoundManager, VolumesAreStoredAppliedAndRememberedAcrossRestarts) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("salon_sound_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        SoundWorld s(&dir);
        s.sound->Sound_vol(0.25f);
        EXPECT_FLOAT_EQ(s.effects().volume(), 0.25f);
        EXPECT_FLOAT_EQ(s.toolSource().volume(), 0.25f);
        EXPECT_FLOAT_EQ(s.music().volume(), 1.0f);
        s.sound->BGSound(0.6f);
        EXPECT_FLOAT_EQ(s.music().volume(), 0.6f);
        EXPECT_FLOAT_EQ(s.effects().volume(), 0.25f);
        s.w.step();
    }
    {
        SoundWorld s(&dir);
        EXPECT_FLOAT_EQ(s.sound->SoundCheck(true), 0.25f);
        EXPECT_FLOAT_EQ(s.sound->SoundCheck(false), 0.6f);
        EXPECT_FLOAT_EQ(s.effects().volume(), 0.25f);
        EXPECT_FLOAT_EQ(s.toolSource().volume(), 0.25f);
        EXPECT_FLOAT_EQ(s.music().volume(), 0.6f);
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundManager, AnIndexOutsideTheClipListsIsLoggedAndSkipped) {
    SoundWorld s;
    s.sound->PlaySingleSound(26, false);
    s.sound->PlayToolSound(-1, true);
    EXPECT_TRUE(s.w.log().contains("SoundManager: no one-shot clip 26"));
    EXPECT_TRUE(s.w.log().contains("SoundManager: no tool clip -1"));
    EXPECT_FALSE(s.effects().isPlaying());
    EXPECT_FALSE(s.toolSource().isPlaying());
}

}  // namespace

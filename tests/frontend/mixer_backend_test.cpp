#include "frontend/mixer_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "frontend/app.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
    eng::Log log;
};

TEST_F(MixerTest, PlaysTheBuiltClipsAndEndsVoices) {
    std::string error;
    auto m = MixerBackend::open(findAssetDir("") + "/sounds", log, error);
    ASSERT_TRUE(m) << error;
    EXPECT_NEAR(m->clipLength("sfx/pop"), 0.12, 0.01);
    EXPECT_EQ(m->clipLength("sfx/none"), 0);
    EXPECT_EQ(m->play({"sfx/none", 1, false, "test"}), eng::kNoVoice);
    const eng::VoiceId a = m->play({"music/theme", 0.5f, true, "test"});
    const eng::VoiceId b = m->play({"sfx/chime", 1, false, "test"});
    ASSERT_NE(a, eng::kNoVoice);
    ASSERT_NE(b, eng::kNoVoice);
    EXPECT_NE(a, b);
    EXPECT_TRUE(m->isPlaying(a));
    EXPECT_TRUE(m->isPlaying(b));
    m->setPaused(true);
    EXPECT_TRUE(m->isPlaying(a)) << "a paused voice still counts as playing";
    m->setPaused(false);
    m->stop(a);
    EXPECT_FALSE(m->isPlaying(a));
    EXPECT_TRUE(m->isPlaying(b));
    m->stop(b);
    m->stop(b);  // twice is harmless
    EXPECT_FALSE(m->isPlaying(b));
}

TEST_F(MixerTest, ACorruptClipIsNamed) {
    const fs::path dir = fs::temp_directory_path() / ("salon_snd_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sfx");
    std::ofstream(dir / "sfx" / "broken.wav") << "RIFF nonsense";
    std::string error;
    EXPECT_FALSE(MixerBackend::open(dir.string(), log, error));
    EXPECT_NE(error.find("sound 'sfx/broken'"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend

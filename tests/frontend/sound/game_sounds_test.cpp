// The game's sounds through the real path: the sound manager's slots, its audio sources and
// the mixer on SDL's dummy driver, with the clips the build made.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "frontend/mixer_backend.h"
#include "game/shell/long_lived.h"
#include "game/shell/sound_clips.h"
#include "game/shell/sound_manager.h"
#include "support/frontend/asset_dir.h"

namespace frontend {
namespace {

// What one mixer channel is sounding: its clip's length and loudest sample (0 to 1).
struct Sounding {
    double seconds = 0;
    double peak = 0;
};

// Reads the mixer itself rather than the audio sources, so a test sees what really reached a
// channel. Takes a clip's figures from the whole chunk in memory, which is why they hold even
// while playback is paused.
std::vector<Sounding> soundingChannels() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    EXPECT_EQ(format, AUDIO_S16SYS) << "the mixer was opened for 16-bit samples";
    // For example 44100 Hz, stereo and 16 bits give 44100 * 2 * 16 / 8 = 176400 bytes a second, so
    // a chunk of 88200 bytes lasts 0.5 s.
    const double bytesPerSecond = freq * channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    std::vector<Sounding> out;
    // Passing -1 only asks for the number of channels; any other count would change it.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        const Mix_Chunk* chunk = Mix_GetChunk(ch);
        // A channel can still name its last chunk after it has ended, so the chunk alone proves
        // nothing. Mix_Playing counts paused channels as playing.
        if (!Mix_Playing(ch) || !chunk) continue;
        Sounding s;
        s.seconds = chunk->alen / bytesPerSecond;
        // The bound keeps both bytes of a sample inside the buffer, so an odd last byte is
        // skipped. Left and right samples are read alike, and the louder side sets the peak.
        for (Uint32 at = 0; at + 1 < chunk->alen; at += 2) {
            std::int16_t v;
            std::memcpy(&v, chunk->abuf + at, 2);
            // The sample widens to int before abs, so -32768 gives exactly 1.0 instead of
            // overflowing.
            s.peak = std::max(s.peak, std::abs(v) / 32768.0);
        }
        out.push_back(s);
    }
    return out;
}

class GameSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the mixer opens, as SDL picks its driver then.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::setUpEngine(world);
        std::string error;
        auto mixer =
            MixerBackend::open(frontend::testing::builtAssetDir() + "/sounds", world.log(), error);
        ASSERT_TRUE(mixer) << error;
        // Must be asked before the move below, which leaves this pointer empty.
        ASSERT_TRUE(mixer->waitUntilReady());
        world.system<eng::AudioSystem>().setBackend(std::move(mixer));
        // Held where they start, so that even the shortest clip is still there to look at.
        world.system<eng::AudioSystem>().setPaused(true);
        game::addLongLivedObjects(world);
        sound = game::SoundManager::Instance(world);
        ASSERT_NE(sound, nullptr);
        // The only step taken: the tests read the channels as they stand after it.
        world.step();
    }
    void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
    // Silences every source, the music too.
    void silence() {
        sound->StopSingleSound();
        sound->PlayToolSound(0, false);
        sound->audio_src_Bg->Stop();
        // With the music and earlier clips gone, a later count of one channel can only mean the
        // sound under test.
        ASSERT_TRUE(soundingChannels().empty());
    }
    eng::World world;
    game::SoundManager* sound = nullptr;
};

// A clip a player can hear: loud enough over a tablet's speaker, and more than a click.
constexpr double kAudible = 0.1;  // -20 dBFS

TEST_F(GameSounds, TheMusicIsALongLoopThatPlaysFromTheStart) {
    const auto playing = soundingChannels();
    ASSERT_EQ(playing.size(), 1u) << "the music plays as the manager starts";
    EXPECT_GE(playing[0].seconds, 30.0);
    // A peak above 0.1 needs a sample of at least 3277 out of 32768.
    EXPECT_GT(playing[0].peak, kAudible);
    EXPECT_TRUE(sound->audio_src_Bg->isPlaying());
}

TEST_F(GameSounds, EveryOneShotSlotSounds) {
    for (std::size_t i = 0; i < game::kOneShotClipCount; ++i) {
        SCOPED_TRACE(game::oneShotClip(i));
        // Needed on each pass: the music starts during SetUp, and paused clips don't run out by
        // themselves.
        silence();
        sound->PlaySingleSound(static_cast<int>(i), false);
        EXPECT_TRUE(sound->audio_src_Other->isPlaying());
        const auto playing = soundingChannels();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_GT(playing[0].peak, kAudible);
        EXPECT_GT(playing[0].seconds, 0.04);
        EXPECT_LT(playing[0].seconds, 3.0) << "a one-shot is short";
    }
}

TEST_F(GameSounds, EveryOwnClipSoundsSoftly) {
    for (std::string_view clip : game::kOwnClips) {
        SCOPED_TRACE(std::string(clip));
        silence();
        sound->PlayClip(clip);
        const auto playing = soundingChannels();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_GT(playing[0].peak, kAudible);
        EXPECT_LT(playing[0].seconds, 1.0) << "a small sign, over at once";
    }
}

TEST_F(GameSounds, EveryToolSlotSoundsUntilStopped) {
    ASSERT_TRUE(sound->audio_src_Tool->loop) << "a tool sounds for as long as it works";
    for (std::size_t i = 0; i < game::kToolClipCount; ++i) {
        SCOPED_TRACE(game::toolClip(i));
        silence();
        sound->PlayToolSound(static_cast<int>(i), true);
        const auto playing = soundingChannels();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_GT(playing[0].peak, kAudible);
        // This is the length of one pass of the loop, not how long the tool sounds.
        EXPECT_GE(playing[0].seconds, 1.0);
        EXPECT_TRUE(sound->audio_src_Tool->isPlaying());
        sound->PlayToolSound(static_cast<int>(i), false);
        EXPECT_FALSE(sound->audio_src_Tool->isPlaying());
    }
}

}  // namespace
}  // namespace frontend

/*
 * Tests the mixer backend against SDL's own audio drivers, so no sound card is needed. open()
 * returns while the device is still being opened on a worker; waitUntilReady() is the point after
 * which voices sit on real mixer channels, and voices started earlier wait and are carried over.
 * The tests follow voices through play, pause and stop, let clips join a running mixer, hold the
 * device back with a gate and a hand-driven clock, and check that a missing device or a broken
 * clip is logged once while play goes on.
 */
#include "frontend/mixer_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/frontend/asset_dir.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

// Gives each test SDL's dummy driver, which takes sound without a device. The variable has to be
// set before open(), as SDL reads it when its audio starts; a test wanting another driver sets it
// again in its body.
class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
    eng::Log log;
};

TEST_F(MixerTest, PlaysTheBuiltClipsAndEndsVoices) {
    std::string error;
    auto m = MixerBackend::open(frontend::testing::builtAssetDir() + "/sounds", log, error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->waitUntilReady());
    EXPECT_NEAR(m->clipLength("sfx/25"), 0.14, 0.01) << "the shutter";
    EXPECT_EQ(m->clipLength("sfx/none"), 0);
    // An unknown clip is no error: its length is 0 and play() answers kNoVoice.
    EXPECT_EQ(m->play({"sfx/none", 1, false, "test"}), eng::kNoVoice);
    const eng::VoiceId a = m->play({"music/salon", 0.5f, true, "test"});
    const eng::VoiceId b = m->play({"sfx/10", 1, false, "test"});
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

TEST_F(MixerTest, ClipsThatComeLaterJoinAndTheKnownOnesStay) {
    const fs::path built = fs::path(frontend::testing::builtAssetDir()) / "sounds";
    const fs::path dir =
        fs::temp_directory_path() / ("salon_late_clips_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sfx");
    fs::create_directories(dir / "tool");
    // Only the shutter is there when the mixer opens; the tool clips are added to the folder
    // later.
    fs::copy_file(built / "sfx" / "25.wav", dir / "sfx" / "25.wav");
    std::string error;
    auto m = MixerBackend::open(dir.string(), log, error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->waitUntilReady());
    const eng::VoiceId shutter = m->play({"sfx/25", 1, false, "test"});
    EXPECT_NE(m->clipProblem("tool/3"), "");

    // A level's clips come: they sound; the playing voice goes on.
    fs::copy_file(built / "tool" / "3.wav", dir / "tool" / "3.wav");
    std::ofstream(dir / "tool" / "4.wav") << "not a sound";
    // The count is of new files found, so the broken 4.wav is in it along with 3.wav.
    EXPECT_EQ(m->addNewClips(), 2u);
    EXPECT_EQ(m->clipProblem("tool/3"), "");
    EXPECT_GT(m->clipLength("tool/3"), 0);
    EXPECT_NE(m->play({"tool/3", 1, true, "test"}), eng::kNoVoice);
    EXPECT_NE(m->clipProblem("tool/4"), "") << "a broken newcomer says why";
    EXPECT_EQ(m->play({"tool/4", 1, false, "test"}), eng::kNoVoice);
    EXPECT_TRUE(m->isPlaying(shutter));
    // A second look finds nothing new: the broken clip is remembered and not counted again. That
    // makes three known clips, 25, 3 and 4.
    EXPECT_EQ(m->addNewClips(), 0u);
    EXPECT_EQ(m->clipCount(), 3u);
    // The mixer is closed before its folder is deleted.
    m.reset();
    fs::remove_all(dir);
}

// The playing channel whose clip has this many bytes left of it, if any.
bool playingWithBytes(double seconds, double tolerance) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // SDL_AUDIO_BITSIZE is in bits, hence the 8. At 44100 Hz, two channels and 16 bits this is
    // 176400 bytes a second, so 1.2 s of sound is a chunk of 211680 bytes.
    const double bytesPerSecond = freq * channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    // Mix_AllocateChannels(-1) changes nothing and returns the number of channels. The length
    // compared is the whole chunk's, so a voice resumed part-way is found only if its chunk holds
    // just the rest of the clip.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) &&
            std::abs(Mix_GetChunk(ch)->alen / bytesPerSecond - seconds) < tolerance)
            return true;
    return false;
}

TEST_F(MixerTest, VoicesStartedBeforeTheDeviceIsReadyAreKept) {
    // Holds the worker inside beforeOpen, so the device stays unready until the test opens the
    // gate.
    std::promise<void> gate;
    // Time moves only when the test adds to it, so how long a waiting voice has played does not
    // depend on the machine's speed.
    double clock = 100;
    MixerOptions options;
    options.clock = [&] { return clock; };
    // share() makes the future copyable, which std::function asks of what it holds.
    options.beforeOpen = [f = gate.get_future().share()] { f.wait(); };
    std::string error;
    auto m =
        MixerBackend::open(frontend::testing::builtAssetDir() + "/sounds", log, error, options);
    ASSERT_TRUE(m) << error;
    bool gateOpen = false;
    auto openGate = [&] {
        // A promise can be set only once and throws the second time. This runs both in the test
        // and from release's destructor, hence the flag.
        if (!gateOpen) gate.set_value();
        gateOpen = true;
    };
    // A failed check ends the test early: the worker must not wait on the gate for ever.
    struct OnExit {
        // Declared after m and so destroyed before it: the gate is open by the time the mixer goes
        // away.
        std::function<void()> run;
        ~OnExit() { run(); }
    } release{openGate};
    EXPECT_FALSE(m->ready());
    // The shutter (0.14 s) is over 0.2 s later, the celebration (1.4 s) is not.
    const double shutterLength = m->clipLength("sfx/25");
    const double chimeLength = m->clipLength("sfx/10");
    const double themeLength = m->clipLength("music/salon");
    EXPECT_NEAR(shutterLength, 0.14, 0.01) << "lengths are known at once";
    ASSERT_GT(chimeLength, 0.5);
    ASSERT_GT(themeLength, chimeLength);

    const eng::VoiceId theme = m->play({"music/salon", 0.5f, true, "test"});
    const eng::VoiceId chime = m->play({"sfx/10", 1, false, "test"});
    const eng::VoiceId pop = m->play({"sfx/25", 1, false, "test"});
    const eng::VoiceId squeeze = m->play({"sfx/7", 1, false, "test"});
    EXPECT_EQ(m->play({"sfx/none", 1, false, "test"}), eng::kNoVoice);
    for (eng::VoiceId v : {theme, chime, pop, squeeze}) EXPECT_TRUE(m->isPlaying(v));
    // Stopped while still waiting, so it must not turn up once the device is ready.
    m->stop(squeeze);
    EXPECT_FALSE(m->isPlaying(squeeze));
    // Paused for a while: a paused voice does not run on.
    clock += 0.1;
    m->setPaused(true);
    // These 5 s must not count. If they did, the shutter and the 1.4 s celebration would both be
    // over at the next update().
    clock += 5;
    m->update();
    EXPECT_TRUE(m->isPlaying(pop));
    m->setPaused(false);
    clock += 0.1;  // 0.2 s played: the shutter is over, the celebration is not
    m->update();
    EXPECT_FALSE(m->isPlaying(pop));
    EXPECT_TRUE(m->isPlaying(chime));
    EXPECT_TRUE(m->isPlaying(theme));
    // The theme and the celebration are left; the squeeze was stopped and the shutter ran out.
    EXPECT_EQ(m->waitingVoices(), 2u);

    openGate();
    ASSERT_TRUE(m->waitUntilReady());
    // The waiting voices have moved to channels and keep the ids handed out earlier.
    EXPECT_EQ(m->waitingVoices(), 0u);
    EXPECT_TRUE(m->isPlaying(theme));
    EXPECT_TRUE(m->isPlaying(chime));
    EXPECT_TRUE(playingWithBytes(chimeLength - 0.2, 0.02))
        << "the celebration goes on from 0.2 s into it";
    EXPECT_TRUE(playingWithBytes(themeLength, 0.02)) << "the looping music starts from its start";
    EXPECT_FALSE(m->isPlaying(pop));
    m->stop(chime);
    EXPECT_FALSE(m->isPlaying(chime));
    EXPECT_FALSE(playingWithBytes(chimeLength - 0.2, 0.02));
}

TEST_F(MixerTest, NoDeviceRunsSilentAndSaysSoOnce) {
    // No such driver: SDL's audio does not start. The disk driver, writing into a folder
    // that does not exist, starts and then fails to open its device, on the worker (as ALSA
    // does on a machine with no sound card).
    SDL_setenv("SDL_DISKAUDIOFILE", "/nonexistent/salon/sound.raw", 1);
    for (const char* driver : {"no-such-driver", "disk"}) {
        SCOPED_TRACE(driver);
        // A fresh log for each driver, so the count below is of this run alone.
        eng::Log runLog;
        SDL_setenv("SDL_AUDIODRIVER", driver, 1);
        std::string error;
        auto m = MixerBackend::open(frontend::testing::builtAssetDir() + "/sounds", runLog, error);
        ASSERT_TRUE(m) << error;
        const eng::VoiceId pop = m->play({"sfx/0", 1, false, "test"});
        // Even with no device a known clip gets a voice, so callers need no special case for
        // silence.
        EXPECT_NE(pop, eng::kNoVoice);
        ASSERT_TRUE(m->waitUntilReady());
        m->update();
        const auto lines = runLog.lines();
        const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("audio: no sound device (") != std::string::npos &&
                   l.find("), running silent") != std::string::npos;
        });
        EXPECT_EQ(said, 1);
        EXPECT_TRUE(m->silent());
    }
}

TEST_F(MixerTest, AClipThatCannotSoundIsNamedOncePlaysAsSilenceAndTheGameGoesOn) {
    const fs::path dir = fs::temp_directory_path() / ("salon_snd_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sfx");
    fs::copy_file(frontend::testing::builtAssetDir() + "/sounds/sfx/0.wav",
                  dir / "sfx" / "good.wav");
    std::ofstream(dir / "sfx" / "broken.wav") << "RIFF nonsense";

    eng::World world;
    std::string error;
    auto mixer = MixerBackend::open(dir.string(), world.log(), error);
    ASSERT_TRUE(mixer) << "a broken clip does not stop the sound: " << error;
    ASSERT_TRUE(mixer->waitUntilReady());
    // The reference is taken before the pointer is moved into the audio system, because the test
    // still asks the mixer for its clip problems afterwards.
    MixerBackend& m = *mixer;
    world.system<eng::AudioSystem>().setBackend(std::move(mixer));
    auto& effects = world.createObject("Effects").add<eng::AudioSource>();
    // Three rounds ask for each bad clip three times, yet the log may name it once.
    for (int round = 0; round < 3; ++round) {
        effects.PlayOneShot("sfx/broken");
        effects.PlayOneShot("sfx/none");
        world.step();
    }
    EXPECT_FALSE(effects.isPlaying());
    effects.PlayOneShot("sfx/good");
    EXPECT_TRUE(effects.isPlaying()) << "the clips that can sound still do";

    const auto lines = world.log().lines();
    // Counts the log lines naming a clip. The quotes are part of the pattern, so one clip's name
    // cannot match inside a longer one.
    const auto named = [&](const std::string& clip) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("audio: sound '" + clip + "' ") != std::string::npos;
        });
    };
    EXPECT_EQ(named("sfx/broken"), 1);
    EXPECT_EQ(named("sfx/none"), 1);
    EXPECT_EQ(named("sfx/good"), 0);
    EXPECT_NE(m.clipProblem("sfx/broken").find("broken.wav') cannot be read: "), std::string::npos);
    EXPECT_EQ(m.clipProblem("sfx/none"), "is not in '" + dir.string() + "'");

    // A headless run's check of the same folder gives the mixer's answers.
    const auto check = soundFolderCheck(dir.string());
    for (const char* clip : {"sfx/good", "sfx/broken", "sfx/none"}) {
        SCOPED_TRACE(clip);
        EXPECT_EQ(check(clip), m.clipProblem(clip));
    }
    // An empty answer means the clip can sound.
    EXPECT_EQ(check("sfx/good"), "");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend

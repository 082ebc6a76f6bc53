/*
 * Plays clips through AudioSource components in a stepped World and checks the result from two
 * sides: what the source reports about itself, and the calls and sounding voices noted by the
 * recording backend. The fixture gives clips a length in seconds, and the world takes 60 steps to
 * the second, so a step count is a position within a clip. Most tests start voices, step to just
 * before or past an expected end, then look again. Indexes into the call list rely on the order in
 * which a test started its sounds.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using namespace eng;
using Op = RecordingAudioBackend::Op;

struct AudioFixture : ::testing::Test {
    World w;
    // Members are initialised in the order they are declared, so the world has to come before
    // everything taken from it. This refers to the backend in use at construction; a test that
    // installs another one needs its own reference to that.
    RecordingAudioBackend& rec = *w.system<AudioSystem>().recording();
    GameObject& obj = w.createObject("SoundManager");
    AudioSource& effects = obj.add<AudioSource>();

    void SetUp() override {
        // In steps, the click lasts 30, the praise 60 and one pass of the shower 15.
        rec.setClipLength("sfx/click", 0.5);
        rec.setClipLength("sfx/praise", 1.0);
        rec.setClipLength("tool/shower", 0.25);
    }
};

TEST_F(AudioFixture, PlayingEndsWithTheClip) {
    effects.clip = "sfx/click";
    effects.Play();
    EXPECT_TRUE(effects.isPlaying());
    w.steps(29);
    EXPECT_TRUE(effects.isPlaying());
    w.step();  // 0.5 s
    EXPECT_FALSE(effects.isPlaying());
    // A voice that runs out by itself adds no Stop to the list, so the single Play is still all
    // there is.
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].op, Op::Play);
    EXPECT_EQ(rec.calls()[0].source, "SoundManager");

    // Play again restarts from the beginning, replacing the voice.
    effects.Play();
    w.steps(20);
    effects.Play();
    EXPECT_EQ(rec.playingCount(), 1);
    EXPECT_EQ(rec.calls().back().op, Op::Play);
    EXPECT_EQ(rec.calls()[rec.calls().size() - 2].op, Op::Stop);
    // The replaced voice would have ended 10 steps after the second Play. Still sounding after 29
    // shows that the clip began again from zero.
    w.steps(29);
    EXPECT_TRUE(effects.isPlaying());
}

TEST_F(AudioFixture, OneShotsOverlapAndStopCutsThemAll) {
    effects.PlayOneShot("sfx/click");
    w.steps(10);
    effects.PlayOneShot("sfx/click");
    effects.PlayOneShot("sfx/praise");
    EXPECT_EQ(rec.playingCount(), 3);
    EXPECT_EQ(rec.playCount("sfx/click"), 2);

    // Step 30 in all. The second click began at step 10 and lasts to step 40, the praise to step
    // 70.
    w.steps(20);  // the first click has ended, the others sound on
    EXPECT_EQ(rec.playingCount(), 2);
    EXPECT_TRUE(effects.isPlaying());
    w.steps(30);  // only the praise is left
    EXPECT_EQ(rec.playingCount(), 1);
    EXPECT_TRUE(effects.isPlaying());

    effects.Stop();
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_EQ(rec.playingCount(), 0);
    EXPECT_EQ(rec.calls().back().op, Op::Stop);
}

TEST_F(AudioFixture, VolumeAndMuteReachSoundingVoicesAtOnce) {
    auto& tool = w.createObject("Tool").add<AudioSource>();
    tool.clip = "tool/shower";
    tool.loop = true;
    tool.Play();
    effects.PlayOneShot("sfx/praise", 0.5f);

    effects.setVolume(0.4f);
    tool.setVolume(0.6f);
    // The call list is in order of starting: the tool's Play came first, the one-shot second.
    const VoiceId toolVoice = rec.calls()[0].voice;
    const VoiceId shotVoice = rec.calls()[1].voice;
    EXPECT_FLOAT_EQ(rec.volumeOf(toolVoice), 0.6f);
    // A one-shot's own volume is multiplied by that of its source: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(rec.volumeOf(shotVoice), 0.2f);

    // Muting silences the voice but does not end it, and the source keeps its volume of 0.6 for
    // when the mute is lifted.
    tool.setMute(true);
    EXPECT_FLOAT_EQ(rec.volumeOf(toolVoice), 0.0f);
    EXPECT_TRUE(tool.isPlaying());
    tool.setMute(false);
    EXPECT_FLOAT_EQ(rec.volumeOf(toolVoice), 0.6f);

    effects.setVolume(3);  // clamped
    EXPECT_FLOAT_EQ(effects.volume(), 1.0f);
    effects.PlayOneShot("sfx/click");
    EXPECT_FLOAT_EQ(rec.calls().back().volume, 1.0f);
}

TEST_F(AudioFixture, LoopPlaysUntilStoppedAndIgnoresTheTimeScale) {
    auto& tool = w.createObject("Tool").add<AudioSource>();
    tool.clip = "tool/shower";
    tool.loop = true;
    tool.Play();
    effects.PlayOneShot("sfx/click");
    w.time().setTimeScale(0);  // the pause screen: sound goes on in real time
    // Two seconds are eight passes of the 0.25 s loop and four times the length of the click, so
    // only the looping source can still be playing.
    w.runSeconds(2);
    EXPECT_TRUE(tool.isPlaying());
    EXPECT_FALSE(effects.isPlaying());
    tool.Stop();
    EXPECT_FALSE(tool.isPlaying());
}

TEST_F(AudioFixture, DisabledSourcePlaysNothingAndDisablingStopsIt) {
    effects.clip = "sfx/click";
    effects.Play();
    effects.setEnabled(false);
    EXPECT_FALSE(effects.isPlaying());
    effects.Play();
    effects.PlayOneShot("sfx/click");
    EXPECT_FALSE(effects.isPlaying());
    EXPECT_TRUE(w.log().contains(
        "AudioSource on \"SoundManager\": Play while disabled or inactive is ignored"));
    // Enabled again first, so that the missing clip is the one reason left to ignore Play.
    effects.setEnabled(true);
    effects.clip.clear();
    effects.Play();
    EXPECT_TRUE(
        w.log().contains("AudioSource on \"SoundManager\": Play without a clip is ignored"));

    auto& music = w.createObject("Music");
    // Deactivated before the component is added, which leaves time to set the clip and playOnAwake
    // before the first activation acts on them.
    music.SetActive(false);
    auto& bg = music.add<AudioSource>();
    bg.clip = "music/theme";
    bg.loop = true;
    bg.playOnAwake = true;
    EXPECT_FALSE(bg.isPlaying());
    music.SetActive(true);
    EXPECT_TRUE(bg.isPlaying());
    music.SetActive(false);
    EXPECT_FALSE(bg.isPlaying());
}

TEST_F(AudioFixture, PauseHoldsVoicesWhereTheyAre) {
    effects.PlayOneShot("sfx/click");  // 0.5 s
    // Half of the click's 30 steps are used up before the pause. The five paused seconds count for
    // nothing, so it ends on the 15th step after the pause, and a paused voice still counts as
    // playing.
    w.steps(15);
    w.system<AudioSystem>().setPaused(true);
    w.runSeconds(5);
    EXPECT_TRUE(effects.isPlaying());
    w.system<AudioSystem>().setPaused(false);
    w.steps(14);
    EXPECT_TRUE(effects.isPlaying());
    w.step();
    EXPECT_FALSE(effects.isPlaying());
}

TEST_F(AudioFixture, InstallingABackendStopsTheOldOnesVoices) {
    effects.clip = "sfx/praise";
    effects.Play();
    auto next = std::make_unique<RecordingAudioBackend>(w.time());
    // Taken before the move, since next is empty afterwards. The backend object itself stays where
    // it is while its ownership passes on.
    RecordingAudioBackend& fresh = *next;
    w.system<AudioSystem>().setBackend(std::move(next));
    // No step has run since Play, so the one-second clip cannot have ended by itself.
    EXPECT_FALSE(effects.isPlaying());
    effects.PlayOneShot("sfx/click");
    EXPECT_EQ(fresh.playCount("sfx/click"), 1);
    EXPECT_TRUE(effects.isPlaying());
}

// How many log lines name `clip` as one that cannot sound.
int namedAsSilent(const Log& log, const std::string& clip) {
    // Both pieces must stand in the same line. The quotes around the name keep a longer clip name
    // from being counted.
    int n = 0;
    for (const std::string& line : log.lines())
        if (line.find("audio: sound '" + clip + "' ") != std::string::npos &&
            line.find("; it plays as silence") != std::string::npos)
            ++n;
    return n;
}

TEST_F(AudioFixture, AClipThatCannotSoundIsSilentAndNamedOnce) {
    // An empty answer means that the clip can sound. Any other text is the reason, which the log
    // line carries between the clip's name and the closing remark about silence.
    rec.setClipCheck([](std::string_view clip) -> std::string {
        if (clip == "sfx/gone") return "is not in 'sounds'";
        if (clip == "sfx/bad") return "('sounds/sfx/bad.wav') cannot be read: no RIFF header";
        return {};
    });
    effects.clip = "sfx/praise";
    effects.Play();
    ASSERT_TRUE(effects.isPlaying());
    // Each clip is asked for three times, so a count of one below means one line per clip and not
    // one per request.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        effects.PlayOneShot("sfx/gone");
        effects.PlayOneShot("sfx/bad");
        w.step();
    }
    EXPECT_EQ(rec.playCount("sfx/gone"), 0);
    EXPECT_EQ(rec.playCount("sfx/bad"), 0);
    EXPECT_TRUE(effects.isPlaying()) << "the clip that can sound goes on";
    // Play with a clip that cannot sound replaces what was playing with silence.
    effects.clip = "sfx/gone";
    effects.Play();
    EXPECT_FALSE(effects.isPlaying());
    // The game goes on: the next clip that can sound plays.
    effects.PlayOneShot("sfx/click");
    EXPECT_EQ(rec.playCount("sfx/click"), 1);
    EXPECT_TRUE(effects.isPlaying());

    EXPECT_EQ(namedAsSilent(w.log(), "sfx/gone"), 1);
    EXPECT_EQ(namedAsSilent(w.log(), "sfx/bad"), 1);
    EXPECT_TRUE(
        w.log().contains("audio: sound 'sfx/bad' ('sounds/sfx/bad.wav') cannot be read: "
                         "no RIFF header; it plays as silence"));
    EXPECT_EQ(namedAsSilent(w.log(), "sfx/click"), 0);
    EXPECT_EQ(namedAsSilent(w.log(), "sfx/praise"), 0);
}

}  // namespace

// Sound files that are broken in the ways files break (missing, truncated, a header that
// lies, random bytes, a link loop): each clip is named once in the log, plays as silence, and
// the game goes on, both with the mixer and in a headless run, which says the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/mixer_backend.h"
#include "support/frontend/asset_dir.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so SetUp checks the size of
// what it read.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete when write
    // returns.
    std::ofstream(p, std::ios::binary) << bytes;
}

// Overwrites four bytes in place, lowest first; at + 4 must not exceed the size. 0x7fffff00
// becomes 00 ff ff 7f.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string randomBytes(std::size_t n, std::uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        // The arithmetic wraps at 32 bits, so a seed gives the same bytes on every run. The top
        // byte is taken because the low bits of such a generator repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

struct Broken {
    const char* clip;  // the id the game asks for
    const char* why;   // part of its problem
};

// A sound folder with one good clip and one of each broken kind.
class BrokenSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL's dummy driver lets the mixer open on a machine without sound hardware; it has to be
        // chosen before a test opens one.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() /
               (std::string("salon_broken_snd_")
                    .append(std::to_string(::getpid()))
                    .append("_")
                    .append(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left under the same name; create_symlink below
        // throws if its link already exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sfx");
        const std::string good = bytesOf(testing::builtAssetDir() + "/sounds/sfx/0.wav");
        ASSERT_GT(good.size(), 100u);
        // In this layout byte 40 holds the length of the samples and byte 44 starts them, which
        // the cuts and patches below count on. The size is asserted first because compare throws
        // when it starts past the end.
        ASSERT_EQ(good.compare(36, 4, "data"), 0) << "a plain 44-byte header";
        write(dir_ / "sfx" / "good.wav", good);
        write(dir_ / "sfx" / "truncated.wav", good.substr(0, good.size() / 2));
        write(dir_ / "sfx" / "header_only.wav", good.substr(0, 44));
        std::string lying = good;
        putLe32(lying, 40, 0x7fffff00u);  // far more samples than the file holds
        write(dir_ / "sfx" / "lying.wav", lying);
        std::string lyingRiff = good;
        putLe32(lyingRiff, 4, 0xfffffff0u);
        write(dir_ / "sfx" / "lying_riff.wav", lyingRiff);
        write(dir_ / "sfx" / "random.wav", randomBytes(4000, 7));
        write(dir_ / "sfx" / "noise.ogg", randomBytes(4000, 8));
        write(dir_ / "sfx" / "empty.wav", "");
        // Each link names the other, relative to the folder they are in, so following either never
        // reaches a file.
        fs::create_symlink("loop_b.wav", dir_ / "sfx" / "loop_a.wav");
        fs::create_symlink("loop_a.wav", dir_ / "sfx" / "loop_b.wav");
    }
    void TearDown() override {
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        fs::remove_all(dir_);
    }

    const std::vector<Broken> broken_ = {
        {"sfx/truncated", "cannot be read: "},
        {"sfx/header_only", "cannot be read: "},
        {"sfx/lying", "cannot be read: "},
        {"sfx/lying_riff", "cannot be read: "},
        {"sfx/random", "cannot be read: "},
        {"sfx/noise", "cannot be read: "},
        {"sfx/empty", "cannot be read: "},
        {"sfx/loop_a", "cannot be read: Too many levels of symbolic links"},
        {"sfx/missing", "is not in '"},
    };

    // Plays every broken clip three times and the good one once, in `world`.
    void playAll(eng::World& world) {
        auto& effects = world.createObject("Effects").add<eng::AudioSource>();
        // Three plays of each broken clip against one expected log line show that repeats stay
        // quiet.
        for (int round = 0; round < 3; ++round) {
            for (const Broken& b : broken_) effects.PlayOneShot(b.clip);
            world.step();
        }
        effects.PlayOneShot("sfx/good");
        EXPECT_TRUE(effects.isPlaying()) << "the clip that can sound still does";
        const auto lines = world.log().lines();
        for (const Broken& b : broken_) {
            SCOPED_TRACE(b.clip);
            // The closing quote ends the id: without it sfx/lying would also match the line for
            // sfx/lying_riff and count 2.
            const std::string named = std::string("audio: sound '").append(b.clip).append("' ");
            EXPECT_EQ(std::count_if(
                          lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(named) != std::string::npos; }),
                      1);
        }
    }

    fs::path dir_;
};

TEST_F(BrokenSounds, WithTheMixerEachIsNamedOnceAndPlaysAsSilence) {
    eng::World world;
    std::string error;
    auto mixer = MixerBackend::open(dir_.string(), world.log(), error);
    ASSERT_TRUE(mixer) << "broken clips do not stop the sound: " << error;
    ASSERT_TRUE(mixer->waitUntilReady());
    // Taken before the move, since mixer is null afterwards; the audio system then owns the
    // backend, and m is used for the checks below.
    MixerBackend& m = *mixer;
    world.system<eng::AudioSystem>().setBackend(std::move(mixer));
    playAll(world);
    EXPECT_EQ(m.clipProblem("sfx/good"), "");
    for (const Broken& b : broken_) {
        SCOPED_TRACE(b.clip);
        EXPECT_NE(m.clipProblem(b.clip).find(b.why), std::string::npos) << m.clipProblem(b.clip);
    }
}

TEST_F(BrokenSounds, AHeadlessRunNamesTheSameClipsWithTheSameWords) {
    const auto check = soundFolderCheck(dir_.string());
    // The mixer gets a log of its own, so its messages cannot add to the counts playAll takes from
    // the world's log.
    eng::Log log;
    std::string error;
    auto mixer = MixerBackend::open(dir_.string(), log, error);
    ASSERT_TRUE(mixer && mixer->waitUntilReady()) << error;
    EXPECT_EQ(check("sfx/good"), "");
    for (const Broken& b : broken_) {
        SCOPED_TRACE(b.clip);
        EXPECT_EQ(check(b.clip), mixer->clipProblem(b.clip));
    }

    eng::World world;
    auto* recording = world.system<eng::AudioSystem>().recording();
    ASSERT_TRUE(recording);
    recording->setClipCheck(check);
    playAll(world);
}

}  // namespace
}  // namespace frontend

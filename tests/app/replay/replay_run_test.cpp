// Record and replay through the salon command: a play of a real level recorded headless (the
// bot's, the monkey's) replays to the same state hash; a recording that was changed is found
// out at the first hash that differs; a bad file or a bad combination of options is refused
// with exit 2, and a recording that cannot be written ends the run with exit 6.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../in_process_salon.h"
#include "app/app.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    // Starts at -1 so that a result never filled in does not look like a success.
    int code = -1;
    std::string out, err;
};

std::string readAll(const fs::path& p) {
    // Opened as binary so that the bytes are compared and cut exactly as they were written.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a run opens it.
    std::ofstream(p, std::ios::binary) << text;
}

class Replay : public ::testing::Test {
  protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    fs::path dir = fs::temp_directory_path() /
                   ("salon_replay_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // A folder left by an earlier process with the same id would bring old recordings and
        // stores into the test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The salon command with its own data folder `data` under the test's folder.
    Played salon(std::vector<std::string> args, const std::string& data) {
        // The name in `data` decides which store a run sees: two calls with the same name share
        // one, and the second starts from what the first left.
        std::vector<std::string> all{"--data-dir", (dir / data).string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto run = app_testing::runSalonInProcess(all);
        Played r;
        r.code = run.code;
        r.out = run.out;
        r.err = run.err;
        return r;
    }
    fs::path file(const char* name) const { return dir / name; }
};

// The hash of the end line of a recording ("" : none).
std::string endHash(const std::string& text) {
    // For "\nend 200 0123456789abcdef" the number starts 5 characters after the match; the hash is
    // the 16 characters behind the next space.
    const auto at = text.rfind("\nend ");
    if (at == std::string::npos) return "";
    return text.substr(text.find(' ', at + 5) + 1, 16);
}

TEST_F(Replay, APlayOfARealLevelRecordedHeadlessReplaysToTheSameState) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // Guards against a recording without input, which would replay to the same hash and prove
        // little.
        const char* holds;  // a line the recording must have
    };
    const Case cases[] = {
        {"the bot through a boy's level",
         {"--headless", "--autoplay", "--scene", "Customer1", "--seed", "1"},
         "\npointer 12 "},
        {"the bot through a girl's level",
         {"--headless", "--autoplay", "--scene", "Customer2", "--seed", "7"},
         "\npointer "},
        // Taps, drags, held presses, a trip to the background and back, flaky ads.
        {"the monkey", {"--monkey", "20", "--scene", "Customer3", "--seed", "4"}, "\nbackground "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path rec = file("play.rec");
        auto args = c.args;
        args.insert(args.end(), {"--record", rec.string()});
        // Each case records in a data folder of its own, so no values from the case before reach
        // its store.
        const Played recorded = salon(args, std::string("recorded_") + c.what);
        ASSERT_EQ(recorded.code, frontend::kExitOk) << recorded.err;
        const std::string text = readAll(rec);
        const std::string hash = endHash(text);
        ASSERT_EQ(hash.size(), 16u) << text.substr(text.size() - 200);
        EXPECT_NE(text.find(c.holds), std::string::npos);

        // Neither scene nor seed is given: the replay has to take both from the recording.
        const Played replayed = salon({"--replay", rec.string()}, "replayed");
        ASSERT_EQ(replayed.code, frontend::kExitOk) << replayed.err;
        // The hash is the one read from the file's end line, so the output must show that the
        // replay arrived at that state and compared it.
        EXPECT_NE(replayed.out.find("final state hash " + hash + ", as recorded"),
                  std::string::npos)
            << replayed.out;
        // The replay kept nothing of the player's: its store ran in memory.
        EXPECT_FALSE(fs::exists(dir / "replayed" / "prefs.sqlite"));
    }
}

TEST_F(Replay, TheStoreAsTheRecordedRunFoundItStartsTheReplay) {
    const fs::path rec = file("play.rec");
    // A first run leaves values in the store; the recorded run starts from them.
    ASSERT_EQ(salon({"--headless", "--autoplay", "--scene", "Customer1"}, "recorded").code,
              frontend::kExitOk);
    // Runs in the same data folder as the first run, and so finds the values that one stored.
    ASSERT_EQ(
        salon({"--headless", "--scene", "Customer1", "--frames", "30", "--record", rec.string()},
              "recorded")
            .code,
        frontend::kExitOk);
    const std::string text = readAll(rec);
    EXPECT_NE(text.find("\npref "), std::string::npos) << text.substr(0, 400);
    // The replay gets another data folder, so the values the recorded run started from can reach
    // it only through the pref lines.
    const Played replayed = salon({"--replay", rec.string()}, "replayed");
    EXPECT_EQ(replayed.code, frontend::kExitOk) << replayed.err;
}

TEST_F(Replay, AChangedRecordingIsFoundOutAtTheFirstHashThatDiffers) {
    const fs::path rec = file("play.rec");
    ASSERT_EQ(
        salon({"--headless", "--scene", "Customer1", "--frames", "200", "--record", rec.string()},
              "recorded")
            .code,
        frontend::kExitOk);
    const std::string text = readAll(rec);
    // The cases below count on hashes at regular points between these two; without them a change
    // would come to light only at the end.
    ASSERT_NE(text.find("\nhash 60 "), std::string::npos);
    ASSERT_NE(text.find("\nhash 180 "), std::string::npos);
    const std::string hash = endHash(text);
    struct Case {
        const char* what;
        std::string from, to;
        const char* says;
    };
    // Each change must be reported at the first hash after it: one in frame 30 at frame 60, and
    // one from frame 100 on at frame 120, not at 180. The last case leaves the play alone and
    // changes only the hash of the end line.
    const Case cases[] = {
        {"a longer frame", "\nframe 30 100000\n", "\nframe 30 200000\n",
         "went another way by frame 60: state hash "},
        // The tweezers taken from the tool table and carried off, which the recorded run never
        // did (events before frames 100 to 110).
        {"a drag it never had", "\nframe 100 100000\n",
         "\npointer 100 mouse-down 1710 832 left\nframe 100 100000\n"
         "pointer 101 mouse-move 1500 850 left\nframe 101 100000\n"
         "pointer 102 mouse-move 1200 880 left\nframe 102 100000\n"
         "pointer 103 mouse-move 900 900 left\nframe 103 100000\n",
         "went another way by frame 120: state hash "},
        {"another end", "\nend 200 " + hash, "\nend 200 0000000000000000",
         ", recorded 0000000000000000: the play went another way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = text;
        const auto at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, c.from.size(), c.to);
        // (The frames the case wrote out again are there once.)
        for (const char* twice :
             {"\nframe 101 100000\n", "\nframe 102 100000\n", "\nframe 103 100000\n"}) {
            // The drag case puts frames 101 to 103 in a second time, ahead of the originals, so
            // the last match is the original and goes. In the other cases first and last are the
            // same match and nothing is erased.
            const auto first = changed.find(twice), last = changed.rfind(twice);
            // The pattern has a newline at both ends; erasing one character less than its length
            // leaves the closing one, which the next line needs in front of it.
            if (first != last) changed.erase(last, std::string(twice).size() - 1);
        }
        writeAll(file("changed.rec"), changed);
        const Played r = salon({"--replay", file("changed.rec").string()}, "replayed");
        EXPECT_EQ(r.code, frontend::kExitDiverged) << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(Replay, ARecordingCutShortPlaysAsFarAsItGoes) {
    const fs::path rec = file("play.rec");
    ASSERT_EQ(
        salon({"--headless", "--scene", "Customer2", "--frames", "90", "--record", rec.string()},
              "recorded")
            .code,
        frontend::kExitOk);
    std::string text = readAll(rec);
    // The + 1 keeps the newline that ends the line before, so the text stops on a whole line and
    // frame 74 is the last one complete.
    text.resize(text.find("\nframe 75 ") + 1);  // killed in frame 75
    writeAll(rec, text);
    const Played r = salon({"--replay", rec.string()}, "replayed");
    EXPECT_EQ(r.code, frontend::kExitOk) << r.err;
    EXPECT_NE(r.out.find("74 frames of"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the recording was cut short"), std::string::npos) << r.out;
}

TEST_F(Replay, ABadRecordingOrABadCombinationIsRefused) {
    writeAll(file("bad.rec"),
             "salon-recording 1\ngame 1\nscene Customer1\nseed 1\nwindow 9 9\nplay\nframe 1 -4\n");
    writeAll(file("consent.rec"),
             "salon-recording 1\ngame 1\nscene Customer1\nseed 1\nwindow 9 9\nconsent "
             "maybe\nplay\n");
    // The text itself is well formed and only the scene is unknown, which is why this case expects
    // the scene's exit code and not the one for usage.
    writeAll(file("scene.rec"),
             "salon-recording 1\ngame 1\nscene Nowhere\nseed 1\nwindow 9 9\nplay\n");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a run
    // that simply opened it would hang.
    ASSERT_EQ(::mkfifo(file("fifo.rec").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    // "x.rec" is never created, yet the messages must name the option: the bad combination has to
    // be reported, not the absent file. Writing to /dev/full fails on Linux as on a disk without
    // space, which tests a recording that opens but cannot be written.
    const Case cases[] = {
        {{"--replay", file("bad.rec").string()},
         frontend::kExitUsage,
         "salon: recording " + file("bad.rec").string() + ": line 7: the frame's duration"},
        {{"--replay", file("consent.rec").string()},
         frontend::kExitUsage,
         "the consent answer 'maybe' is none this game knows"},
        {{"--replay", file("missing.rec").string()},
         frontend::kExitUsage,
         "No such file or directory"},
        {{"--replay", file("fifo.rec").string()}, frontend::kExitUsage, "recording "},
        {{"--replay", dir.string()}, frontend::kExitUsage, "recording "},
        {{"--replay", file("scene.rec").string()}, frontend::kExitScene, "unknown scene"},
        {{"--replay", "x.rec", "--scene", "Customer2"}, frontend::kExitUsage, "--scene"},
        {{"--replay", "x.rec", "--seed", "3"}, frontend::kExitUsage, "--seed"},
        {{"--replay", "x.rec", "--autoplay"}, frontend::kExitUsage, "--autoplay"},
        {{"--replay", "x.rec", "--record", "y.rec"}, frontend::kExitUsage, "--re"},
        {{"--record", "y.rec", "--watch", "."}, frontend::kExitUsage, "--watch"},
        {{"--headless", "--frames", "2", "--record", (dir / "no" / "such").string()},
         frontend::kExitIo,
         "cannot write the recording to "},
        {{"--headless", "--frames", "2", "--record", "/dev/full"},
         frontend::kExitIo,
         "cannot write the recording to /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        // Every case needs at least two arguments, as the first two name it in a failure.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Played r = salon(c.args, "data");
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace

// Files in the data folder that someone else planted (links, a FIFO, a huge file) and outputs
// that cannot be written: the salon command neither follows, hangs, swells nor leaves half a
// file, and says what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/demo_scenes.h"
#include "app/window_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

// Plants links, a FIFO, oversized files and folders where the salon command reads or writes, then
// checks its exit code, its messages and that the planted things are as they were. SetUp gives
// each test a fresh folder with the data folder and the victim file side by side in it. A test
// plants its obstacle or changes options_ first and then calls run(), which leaves the error text
// in err_. The test of the old settings file goes round the command and calls WindowSettings
// directly on a world's prefs.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side apart; the removal below
        // clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() /
               (std::string("salon_hostile_")
                    .append(std::to_string(::getpid()))
                    .append("_")
                    .append(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        data_ = dir_ / "data";
        fs::create_directories(data_);
        // Sets the mode to exactly 0700, whatever the umask made of the new folder.
        fs::permissions(data_, fs::perms::owner_all);
        victim_ = dir_ / "victim";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before its mode changes and before a test compares it.
        std::ofstream(victim_) << "another user's secret\n";
        ::chmod(victim_.c_str(), 0600);
        options_.headless = true;
        options_.scene = "Still";
        options_.frames = 3;
        options_.dataDir = data_.string();
        options_.width = 320;
        options_.height = 180;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the command in this process and returns its exit code. err_ is replaced on each call;
    // what goes to standard output is dropped.
    int run() {
        std::ostringstream out, err;
        const int code = runSalon(options_, registerDemoScenes, out, err);
        err_ = err.str();
        return code;
    }

    fs::path dir_, data_, victim_;
    RunOptions options_;
    std::string err_;
};

TEST_F(HostileFiles, ALogLinkPlantedInTheDataFolderIsNotFollowed) {
    fs::create_symlink(victim_, data_ / "log.txt");
    EXPECT_EQ(run(), kExitIo);
    // Compared whole, not searched, so a second message on standard error would fail here too.
    EXPECT_EQ(err_, std::string("salon: cannot write '")
                        .append((data_ / "log.txt").string())
                        .append("': it is a symbolic link\n"));
    EXPECT_EQ(contentOf(victim_), "another user's secret\n");
}

TEST_F(HostileFiles, AWindowFileThatIsNotASmallRegularFileIsLeftAloneAndTheRunGoesOn) {
    const fs::path settings = data_ / "window.txt";
    // `plant` puts the obstacle in place of window.txt, and `why` is the reason the log must give
    // for not reading it.
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* why;
    };
    const Case cases[] = {
        {"a FIFO no one writes into", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"200 MB",
         [&] {
             // The text is a valid setting and the file is then stretched to 200 << 20 = 209715200
             // bytes, so a reader that ignored the size would find something to accept.
             std::ofstream(settings) << "fullscreen 1\n";
             fs::resize_file(settings, 200u << 20);
         },
         "it is bigger than 4096 bytes"},
        {"a link", [&] { fs::create_symlink(victim_, settings); }, "it is a symbolic link"},
        {"a folder", [&] { fs::create_directory(settings); }, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's obstacle; for a link this removes the link and not the victim.
        // The log goes too, so that an earlier case's message cannot satisfy the search below.
        fs::remove_all(settings);
        fs::remove(data_ / "log.txt");
        c.plant();
        // A window file that cannot be read does not end the run, unlike the log link above, which
        // gives kExitIo.
        ASSERT_EQ(run(), kExitOk) << err_;
        const std::string log = contentOf(data_ / "log.txt");
        EXPECT_NE(log.find(std::string("window: settings not read: cannot read '")
                               .append(settings.string())
                               .append("': ")
                               .append(c.why)),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(contentOf(victim_), "another user's secret\n");
}

TEST_F(HostileFiles, AnOldWindowSettingsFileIsReadOnceAndAPlantedLinkThereIsNotFollowed) {
    const fs::path old = data_ / WindowSettings::kOldFileName;
    eng::World w;
    eng::Prefs& prefs = eng::prefs(w);

    // A link planted where the old file lay is refused, never read through, and left alone.
    fs::create_symlink(victim_, old);
    WindowSettings linked;
    EXPECT_NE(linked.load(prefs, data_.string()), "");
    EXPECT_FALSE(linked.fullscreen);
    // A key left behind by the refused load would win over the real old file in the next step.
    EXPECT_FALSE(prefs.hasKey(WindowSettings::kFullscreenKey));
    EXPECT_EQ(contentOf(victim_), "another user's secret\n");

    // A real old file is read once: its value moves into the store, which wins from then on.
    fs::remove(old);
    { std::ofstream(old) << "fullscreen 1\n"; }
    WindowSettings first;
    EXPECT_EQ(first.load(prefs, data_.string()), "");
    EXPECT_TRUE(first.fullscreen);
    EXPECT_EQ(prefs.getInt(WindowSettings::kFullscreenKey), 1);
    // The store now gets the opposite of what the old file said, so the next load shows which of
    // the two it took.
    first.fullscreen = false;
    first.save(prefs);
    WindowSettings again;
    EXPECT_EQ(again.load(prefs, data_.string()), "");
    EXPECT_FALSE(again.fullscreen) << "the store's value, not the old file's";

    // An old file bigger than a settings file can be is not read.
    eng::World fresh;
    { std::ofstream(old) << std::string(WindowSettings::kMaxFileBytes + 1, ' '); }
    WindowSettings big;
    // The fresh world's store has no value yet, so load has to turn to the file; with `w` the
    // stored value would win and the size would not be tested.
    EXPECT_NE(big.load(eng::prefs(fresh), data_.string()), "");
    EXPECT_FALSE(big.fullscreen);
}

TEST_F(HostileFiles, AScreenshotThatCannotTakeItsNameLeavesNoPartOfItAndExits6) {
    // A folder already has the screenshot's name, so the finished picture cannot be put there.
    fs::create_directories(dir_ / "out" / "last.png");
    options_.screenshot = (dir_ / "out" / "last.png").string();
    EXPECT_EQ(run(), kExitIo);
    EXPECT_NE(
        err_.find(
            std::string("cannot write '").append(options_.screenshot).append("': Is a directory")),
        std::string::npos)
        << err_;
    // Only the folder that stood in the way: no temporary file left beside it.
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir_ / "out")) left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{dir_ / "out" / "last.png"});
}

}  // namespace
}  // namespace frontend

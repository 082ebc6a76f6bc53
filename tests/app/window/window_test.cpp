// The window front-end under a real X server (Xvfb), driven with real X mouse events (xdotool).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/demo_scenes.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "frontend/events.h"
#include "support/frontend/fixture.h"
#include "virtual_screen.h"

namespace frontend {
namespace {

using testing::onPath;
using testing::Xvfb;

// Keeps pointer events in the order they arrive and counts the background and foreground calls, so
// a test can check the first and last event and that a change was reported exactly once.
struct Recorder : FrontendListener {
    void onPointer(const RawPointerEvent& e) override { pointers.push_back(e); }
    void onBackground() override { ++background; }
    void onForeground() override { ++foreground; }
    std::vector<RawPointerEvent> pointers;
    int background = 0, foreground = 0;
};

// Each test gets its own X server, display and event adapter. Input takes the real route: xdotool
// acts on the server, pump() drains SDL's queue into the adapter, and the adapter calls the
// recorder, so nothing is recorded unless pump() runs.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
        xvfb_ = std::make_unique<Xvfb>("640x360x24");
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb did not start";
        // SDL reads DISPLAY when it connects to the server, so this must come before SDL_Init.
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sprites_.add("red", testing::solid(8, 8, {255, 0, 0, 255}));
        sprites_.pack();
        DisplayConfig c;
        c.width = 640;
        c.height = 360;
        // The window sits at the screen's origin and is as large as the screen, so the screen
        // coordinates given to xdotool are window pixels too.
        c.windowX = c.windowY = 0;
        c.vsync = false;
        c.title = "salon window test";
        std::string error;
        display_ = Display::open(c, sprites_, world_.log(), error);
        ASSERT_TRUE(display_) << error;
        display_->renderer().setReferenceSize({640, 360});
        events_ = std::make_unique<EventAdapter>(recorder_);
        // Gives the window time to appear before it is searched for by its title. The adapter must
        // exist by now, since pump() uses it.
        pump(300);
        if (std::FILE* p = popen("xdotool search --name 'salon window test'", "r")) {
            char line[64] = {};
            // Only the first match is read. Going through a number drops the line's newline, so
            // the id can be put into a command; with no match the id stays empty and the assertion
            // below ends the test.
            if (std::fgets(line, sizeof line, p))
                windowId_ = std::to_string(std::strtoull(line, nullptr, 10));
            pclose(p);
        }
        ASSERT_FALSE(windowId_.empty());
    }
    // Runs after a skipped SetUp too, when there may be no display and SDL may not be started,
    // hence the check. The display goes before SDL_Quit, and the X server last, with the fixture's
    // members.
    void TearDown() override {
        testing::pinLoadedLibraries();
        display_.reset();
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    }

    // Waits for the command to end, then pumps so that its events are recorded before the next
    // line of the test. A failed command returns from this helper only, without pumping; the
    // calling test goes on.
    void xdotool(const std::string& args) {
        const std::string cmd = "xdotool " + args;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        pump(150);
    }
    void pump(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            // Set anew each round, before any event is handled, so the adapter works with the
            // window's present letterbox.
            events_->setLetterbox(display_->windowLetterbox());
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                bool toggle = false;
                events_->handle(e, toggle);
            }
            // Called once a round, after the queue is drained, so the hook sees that round's
            // events together.
            if (onPump) onPump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Members are destroyed in reverse order, so the adapter goes before the recorder it reports
    // to, and the display before the sprites and world it was opened with.
    eng::World world_;
    SpriteRegistry sprites_;
    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<Display> display_;
    Recorder recorder_;
    std::unique_ptr<EventAdapter> events_;
    std::string windowId_;
    // Empty unless a test sets it. The drag test's hook refers to that test's locals, so pump()
    // must not run once the test body has ended; TearDown does not call it.
    std::function<void()> onPump;
};

TEST_F(WindowTest, ADragWithTheMouseMovesAPicture) {
    auto& root = world_.createObject("Canvas");
    auto& canvas = root.add<eng::Canvas>();
    canvas.renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas.referenceResolution = {640, 360};
    root.transform().setSizeDelta({640, 360});
    auto& piece = world_.createObject("Piece", &root);
    piece.transform().setSizeDelta({40, 40});
    piece.add<eng::Picture>().sprite = "red";
    eng::layoutCanvases(world_, {640, 360});
    // The picture follows the held pointer (screen points, y up).
    std::size_t seen = 0;
    // The count of events seen outlives each call, so every event is applied once. An index is
    // used because the vector grows between calls, which can invalidate iterators.
    onPump = [&] {
        for (; seen < recorder_.pointers.size(); ++seen) {
            const auto& e = recorder_.pointers[seen];
            if (e.phase != RawPointerEvent::Phase::Cancel)
                piece.transform().setPosition({e.position.x, e.position.y, 0});
        }
    };
    // Each command is pumped on its own, so the press, the move between and the release arrive as
    // separate events: at least three.
    xdotool("mousemove 100 100 mousedown 1");
    xdotool("mousemove 200 150");
    xdotool("mousemove 300 200 mouseup 1");
    ASSERT_GE(recorder_.pointers.size(), 3u);
    EXPECT_EQ(recorder_.pointers.front().phase, RawPointerEvent::Phase::Down);
    EXPECT_NEAR(recorder_.pointers.front().position.x, 100, 1);
    // X counts y down from the top and the events count it up from the bottom: 100 down of 360 is
    // 260 up.
    EXPECT_NEAR(recorder_.pointers.front().position.y, 360 - 100, 1);
    EXPECT_EQ(recorder_.pointers.back().phase, RawPointerEvent::Phase::Up);
    EXPECT_EQ(recorder_.pointers.back().id, 0);
    EXPECT_EQ(events_->heldPointers(), 0u);
    const Image shot = display_->capture(world_);
    ASSERT_EQ(shot.width, 640);
    // The release at (300, 200) is (300, 160) with y up, which is where the hook last put the
    // picture.
    const auto* at = shot.at(300, 200);  // window pixels, top-left origin
    EXPECT_GT(at[0], 200);
    EXPECT_LT(at[1], 50);
    // The press had put the 40-point picture here; it has since gone 200 across and 100 down, too
    // far to still cover this pixel.
    const auto* old = shot.at(100, 100);
    EXPECT_LT(old[0], 50) << "nothing left where the drag began";
}

TEST_F(WindowTest, MinimisingIsTheBackgroundAndReleasesTheHeldPointer) {
    xdotool("mousemove 50 50 mousedown 1");
    ASSERT_EQ(events_->heldPointers(), 1u);
    xdotool("windowminimize " + windowId_);
    // Unmapping is tried only if minimising had no effect, so that one change is reported and the
    // count below can be exactly 1.
    if (recorder_.background == 0) xdotool("windowunmap " + windowId_);  // no window manager
    EXPECT_EQ(recorder_.background, 1);
    EXPECT_EQ(events_->heldPointers(), 0u);
    ASSERT_FALSE(recorder_.pointers.empty());
    // The hold ends in a Cancel, not an Up, as the button is still down at this point.
    EXPECT_EQ(recorder_.pointers.back().phase, RawPointerEvent::Phase::Cancel);
    xdotool("mouseup 1");
    xdotool("windowmap " + windowId_);
    EXPECT_EQ(recorder_.foreground, 1);
    // Checked again because coming back must not count as a second trip to the background.
    EXPECT_EQ(recorder_.background, 1);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// The whole window run, with keys pressed on it from another thread.
TEST(WindowRun, FullScreenIsRememberedAndEscapeIsBack) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
    Xvfb xvfb("640x360x24");
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    testing::WindowManager wm;  // full screen is the window manager's to carry out
    if (!wm.running())
        GTEST_SKIP() << "openbox could not be started (scripts/setup.sh installs it)";
    // SDL's dummy driver lets the run go on without a sound device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/true));
    const auto dir =
        std::filesystem::temp_directory_path() / ("salon_win_" + std::to_string(getpid()));
    // Starts from an empty store, so the setting and the log read below come from this run.
    std::filesystem::remove_all(dir);
    RunOptions o;
    o.scene = "Still";
    o.dataDir = dir.string();
    o.seconds = 20.0;  // ended sooner, by a quit event, once the keys are in
    // runSalon holds this thread until the window closes, so the keys have to come from another
    // one.
    std::thread keys([dir] {
        for (int tries = 0; tries < 100; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // In a window Escape is back (in full screen it would leave full screen).
            if (std::system("xdotool search --name '^Salon$' windowfocus --sync key Escape key F11 "
                            ">/dev/null 2>&1") == 0)
                break;
        }
        // Quit only once the game has taken the keys (its log says so), however busy the
        // machine is; give up after 15 s and let the checks below report it.
        for (int waited = 0; waited < 150; ++waited) {
            std::ifstream logFile(dir / "log.txt");
            const std::string log((std::istreambuf_iterator<char>(logFile)), {});
            if (log.find("app: back") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The log line shows only that Escape, the first key, was handled; the pause leaves time
        // for F11 after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    std::ostringstream out, err;
    const int code = runSalon(o, registerDemoScenes, out, err);
    // Joined before the assertion, since a failed one returns at once and destroying a joinable
    // thread ends the program.
    keys.join();
    ASSERT_EQ(code, kExitOk) << err.str();
    {
        eng::World stored;
        eng::Prefs kept(stored);
        ASSERT_TRUE(kept.open(dir));
        // The default of -1 tells a setting never stored from one stored as 0.
        EXPECT_EQ(kept.getInt("Fullscreen", -1), 1) << "full screen is kept in the store";
    }
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_NE(log.find("app: back"), std::string::npos) << log;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// At a set pace the window loop runs that many fixed steps a presented frame: 30 frames at
// 4 times the pace are 2 s of game time exactly, and 2.5 times the pace carries the half
// steps over (2, 3, 2, 3, ...).
TEST(WindowRun, ASetPaceRunsThatManyFixedStepsAFrame) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb not installed";
    Xvfb xvfb("640x360x24");
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/true));
    struct Case {
        double speed;
        long frames;
        const char* closes;
    };
    // 30 frames of 4 steps are 120 steps, 2.00 s at 60 steps a second; 12 frames of 2.5 are 30
    // steps, 0.50 s.
    const Case cases[] = {
        {4.0, 30, "salon: the window closes after 2.00 s of game time (30 frames)"},
        {2.5, 12, "salon: the window closes after 0.50 s of game time (12 frames)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const auto dir =
            std::filesystem::temp_directory_path() / ("salon_pace_" + std::to_string(getpid()));
        // Both cases use the same directory, so it is emptied first to keep one case's log out of
        // the other's checks.
        std::filesystem::remove_all(dir);
        RunOptions o;
        o.scene = "Still";
        o.dataDir = dir.string();
        // The frame count ends the run, so no quit event is needed here.
        o.frames = c.frames;
        o.speed = c.speed;
        std::ostringstream out, err;
        ASSERT_EQ(runSalon(o, registerDemoScenes, out, err), kExitOk) << err.str();
        std::ifstream logFile(dir / "log.txt");
        const std::string log((std::istreambuf_iterator<char>(logFile)), {});
        EXPECT_NE(log.find("times the game's pace, in fixed steps"), std::string::npos) << log;
        EXPECT_NE(log.find(c.closes), std::string::npos) << log;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace frontend

// The window run, after set-up: the world advances by the measured frame until the window
// closes, the game quits, or --frames / --seconds have passed. A frame is drawn only when the
// picture changes (a frame digest tells) or the window asks for it; while nothing changes the
// loop waits for events instead of spinning; while nobody has touched the game for a second,
// what moves is drawn at most 30 times a second. F11 / Alt+Enter switches full screen (Escape
// leaves it) and the choice is kept in the data folder; after a switch every frame is drawn
// for a second, for the window as it is then, so the whole picture shows letterboxed however
// late the window manager resizes the window. Where there is no window manager to carry
// full screen out, the game stays in its window (and says so in the log). With --shots, one
// PNG a second of game time; with --screenshot, the last frame. With --speed N (for tests)
// the game goes in fixed steps instead, N a turn of the loop at 60 turns a second, only the
// last of them drawn: the same play as headless, N times faster than real time. With
// --frame-stats FILE, the time each drawn frame took (app/frame_stats.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_stats.h"
#include "app/shot_writer.h"
#include "app/window_listener.h"
#include "frontend/events.h"

namespace eng {
class World;
}

namespace frontend {

struct RunOptions;
struct RunSession;
class Recorder;
class RecordingListener;

class WindowLoop {
  public:
    // Called once a turn of the loop, after the window's events and before the world's frame
    // (say, to bring in what changed on disk).
    using FrameHook = std::function<void(eng::World&)>;

    WindowLoop(RunSession& session, const RunOptions& options, std::ostream& err);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    void addFrameHook(FrameHook hook) { hooks_.push_back(std::move(hook)); }
    // --record: the recorder learns the keys (back, full screen) and the end of each frame.
    void setRecorder(Recorder& recorder);
    // Runs until the end; kExitOk, or kExitIo when a screenshot could not be written.
    int run();

  private:
    using Clock = std::chrono::steady_clock;

    // The world's draw phase: draws and presents when the frame digest changed.
    void drawIfChanged(eng::World& world);
    // Where vsync does not pace the loop, holds a drawn frame to about 1/60 s (1/30 s while
    // nobody touches the game).
    void holdToFrameBudget();
    bool timeIsUp(long frame) const;
    // Handles the events waiting (or, while nothing changes, waits a little for one).
    void handleEvents();
    void handleEvent(const SDL_Event& e);
    // F11, Alt+Enter, or Escape in full screen: switches, logs and keeps the choice.
    void switchFullscreen();
    // The world's frame, by the real time since the last (or in fixed steps at a set pace).
    void advance();
    // The fixed steps of one turn at `speed` times the game's pace.
    void advanceAtPace(double speed);
    // Once the first frame is drawn, in a run that takes screenshots: their composition drawn
    // whole, while the game starts, not at the first screenshot.
    void prepareShots();
    // One PNG a second of game time with --shots; false when it could not be written.
    bool shotIfDue();
    // The world drawn at the reference size to `path` (written on the writer's thread).
    bool takeShot(const std::string& path);

    RunSession& s_;
    const RunOptions& o_;
    std::ostream& err_;
    AppListener listener_;
    EventAdapter events_;
    std::vector<FrameHook> hooks_;
    ShotWriter shots_;
    bool redraw_ = true;
    bool drewThisFrame_ = false;
    std::uint64_t lastDigest_ = 0;
    int stillFrames_ = 0;
    Clock::time_point last_ = Clock::now();
    Clock::time_point lastInput_ = last_;  // the last event of the player (key, pointer)
    Clock::time_point settleUntil_;        // after a switch of full screen: redraw until then
    Clock::time_point nextTurn_ = last_;   // at a set pace: when the next turn is due
    double stepCredit_ = 0;                // at a set pace: the part of a step carried over
    std::unique_ptr<FrameStats> stats_;    // --frame-stats
    Recorder* recorder_ = nullptr;         // --record
    std::unique_ptr<RecordingListener> recording_;  // the events' way to the game, recorded
    bool statsFailed_ = false;  // its file could not be opened: the run ends at once
    bool shotsPrepared_ = false;
    long shotSecond_ = 0;
    int shotIndex_ = 0;
};

}  // namespace frontend

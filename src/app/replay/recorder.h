// salon --record FILE: the input of a play written as it goes (app/replay/recording.h), so
// that --replay FILE plays it again exactly: a bug report is one file.
//
// What is written is what the world consumed, whichever loop ran it (the window's, headless,
// the bot's, the monkey's): a tap of the world's Layout phase (the first of every frame, held
// frames too) notes the frame's real duration as the world took it and the raw pointer events
// waiting for its Input phase; the trips to the background and back are noted as the world
// delivers them. The window adds its keys (back, a switch of full screen), which reach the
// game by other ways. Loops that call afterFrame get a state hash every kHashEvery frames
// (and each frame's lines written at once); the end line carries the final state hash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless_loop.h"
#include "app/replay/recording.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/platform/platform_services.h"
#include "frontend/events.h"

namespace eng {
class World;
class Prefs;
}  // namespace eng

namespace frontend {

struct RunOptions;
struct RunSession;

// The state hash a recording keeps and a replay compares: the world's (state_hash.h) with its
// canvases laid out for the reference screen, as a drawn frame leaves them. (A window lays
// them out as it draws, a headless run only at its next frame: canvases made during a frame
// would otherwise stand elsewhere in one run than in the other until then.)
std::uint64_t settledStateHash(eng::World& world);

// This build of the game, as a recording names it.
const char* gameVersion();

// Every value the store holds, by key.
std::vector<RecordedPref> prefsOf(const eng::Prefs& prefs);

// How a set-up run starts, as a recording says it (the scene that was started, the window's
// size as it opened, the store's values as they were read: RunSession::prefsAtOpen).
RecordingHeader headerOf(RunSession& session, const RunOptions& options);

class Recorder : public FrameWatch {
  public:
    static constexpr long kHashEvery = 60;

    Recorder() = default;
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens (truncates) `path`; false, with the reason on `err`, when it cannot.
    bool open(const std::string& path, std::ostream& err);
    // Writes how the run starts and, from the next frame on, notes every frame of `world`.
    void start(eng::World& world, const RecordingHeader& header);
    // A key the game was given before the next frame (back, a switch of full screen).
    void note(const RecordedEvent& event);
    // After a frame the loop ran: its lines written, with its state hash every kHashEvery.
    void afterFrame(eng::World& world) override;
    // The run is over: the last frame's lines and the end line with the final state hash.
    // False, with the reason on `err`, when the file could not be written whole.
    bool finish(eng::World& world, std::ostream& err);

    // From the tap, at the start of each frame.
    void frameBegins(eng::World& world);
    long frames() const { return frames_; }

  private:
    void writePending();
    void write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    int failedErrno_ = -1;  // -1: no write failed
    eng::World* world_ = nullptr;
    eng::PlatformServices::SubscriptionId subscription_ = 0;
    eng::LifeHandle alive_ = std::make_shared<eng::LifeToken>();
    long frames_ = 0;           // frames begun
    bool full_ = false;         // the run went on past kMaxRecordedFrames
    bool pendingOpen_ = false;  // frame frames_ has begun and its lines are not written yet
    RecordedFrame pending_;
    std::vector<RecordedEvent> notes_;  // for the next frame
};

// The world's side of a recorder: the first thing each frame runs.
class RecordingTap : public eng::System {
  public:
    explicit RecordingTap(eng::World&) {}
    eng::FramePhase phase() const override { return eng::FramePhase::Layout; }
    bool runsWhileHeld() const override { return true; }
    void step(eng::World& world) override {
        if (recorder) recorder->frameBegins(world);
    }
    Recorder* recorder = nullptr;
};

// A window's listener that notes the back key for the recorder on its way to `inner`.
class RecordingListener : public FrontendListener {
  public:
    RecordingListener(FrontendListener& inner, Recorder& recorder)
        : inner_(inner), recorder_(recorder) {}
    void onPointer(const RawPointerEvent& e) override { inner_.onPointer(e); }
    void onBack() override;
    void onBackground() override { inner_.onBackground(); }
    void onForeground() override { inner_.onForeground(); }
    void onQuit() override { inner_.onQuit(); }

  private:
    FrontendListener& inner_;
    Recorder& recorder_;
};

}  // namespace frontend

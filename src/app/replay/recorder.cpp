/*
 * Writes a play to a file while it runs. Each frame is held in memory from the moment it begins
 * until its lines are written, either after the frame or, in loops that do not report that, when
 * the next one begins. Keys noted between frames wait in a list of their own and join the next
 * frame ahead of its pointer events. The first failed write is remembered and stops later ones,
 * and it is reported only at the end. A recorder is opened, then started, then finished, and must
 * be destroyed before its world.
 */
#include "app/replay/recorder.h"

#include <SDL.h>

#include <cerrno>
#include <ostream>

#include "app/ad_setup.h"
#include "app/app.h"
#include "app/run_setup.h"
#include "engine/core/printable.h"
#include "engine/core/world.h"
#include "engine/debug/state_hash.h"
#include "engine/input/input_system.h"
#include "engine/platform/safe_file.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "frontend/renderer.h"

#ifndef SALON_GAME_VERSION
// Used when the build does not define a version.
#define SALON_GAME_VERSION "0"
#endif

namespace frontend {

const char* gameVersion() {
    return SALON_GAME_VERSION;
}

std::uint64_t settledStateHash(eng::World& world) {
    eng::layoutCanvases(world, Renderer::kReferenceSize);
    return eng::stateHash(world);
}

std::vector<RecordedPref> prefsOf(const eng::Prefs& prefs) {
    std::vector<RecordedPref> out;
    for (const auto& [key, value] : prefs.values()) out.push_back({key, value});
    return out;
}

RecordingHeader headerOf(RunSession& s, const RunOptions& o) {
    RecordingHeader h;
    h.game = gameVersion();
    h.scene = s.world.activeSceneName();
    h.seed = o.seed;
    h.ads = adSettingOf(o);
    h.consent = o.consent;
    h.offline = o.offline;
    h.windowWidth = o.width;
    h.windowHeight = o.height;
    // The real window may differ from the size asked for; without a window the options' size
    // stands.
    if (s.display && s.display->window())
        SDL_GetWindowSize(s.display->window(), &h.windowWidth, &h.windowHeight);
    h.prefs = s.prefsAtOpen;
    return h;
}

// The tap and the subscription live on in the world and would otherwise call a recorder that is
// gone.
Recorder::~Recorder() {
    if (world_) {
        if (auto* tap = world_->findSystem<RecordingTap>()) tap->recorder = nullptr;
        eng::platform(*world_).unsubscribe(subscription_);
    }
    if (file_) std::fclose(file_);
}

bool Recorder::open(const std::string& path, std::ostream& err) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    if (file_) return true;
    err << "salon: cannot write the recording to " << eng::printable(path) << ": "
        << eng::systemReason(errno) << "\n";
    return false;
}

// The header is written before the tap is connected, so no frame line can come ahead of it.
void Recorder::start(eng::World& world, const RecordingHeader& header) {
    world_ = &world;
    write(formatHeader(header));
    world.system<RecordingTap>().recorder = this;
    const eng::LifeWatch watch = alive_;
    subscription_ = eng::platform(world).subscribe(watch, [this](eng::AppState state) {
        // (Delivered in the Input phase of the frame that began last.)
        if (!pendingOpen_) return;
        RecordedEvent e;
        e.kind = state == eng::AppState::Background ? RecordedEvent::Kind::Background
                                                    : RecordedEvent::Kind::Foreground;
        pending_.events.push_back(e);
    });
}

void Recorder::note(const RecordedEvent& event) {
    if (notes_.size() < kMaxEventsPerFrame) notes_.push_back(event);
}

void Recorder::frameBegins(eng::World& world) {
    // Does nothing if afterFrame has already written the last frame.
    writePending();
    // frames_ stays at the limit and no frame is opened, so afterFrame and the subscription ignore
    // the rest of the run.
    if (frames_ >= kMaxRecordedFrames) {  // the file says no more than can be read back
        full_ = true;
        return;
    }
    ++frames_;
    pending_ = RecordedFrame{};
    pending_.ticks = world.time().realDelta();
    pending_.events = std::move(notes_);
    // A moved-from vector has no promised contents, so it is cleared before it is used again.
    notes_.clear();
    for (const eng::RawPointerEvent& p : world.system<eng::InputSystem>().queued()) {
        if (pending_.events.size() >= kMaxEventsPerFrame) break;
        RecordedEvent e;
        e.pointer = p;
        pending_.events.push_back(e);
    }
    pendingOpen_ = true;
}

void Recorder::afterFrame(eng::World& world) {
    if (!pendingOpen_) return;
    if (frames_ % kHashEvery == 0) pending_.hash = settledStateHash(world);
    writePending();
    // Flushing every frame leaves the file complete up to here if the program dies in the next
    // one.
    if (file_ && std::fflush(file_) != 0 && failedErrno_ < 0) failedErrno_ = errno;
}

void Recorder::writePending() {
    if (!pendingOpen_) return;
    pendingOpen_ = false;
    write(formatFrame(frames_, pending_));
}

void Recorder::write(const std::string& text) {
    if (!file_ || failedErrno_ >= 0) return;
    // A short write may set no errno. The code kept is then 0, which still counts as a failure but
    // is reported without a reason.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failedErrno_ = errno;
}

bool Recorder::finish(eng::World& world, std::ostream& err) {
    if (!file_) return true;
    writePending();
    // (A run that ended before its first frame, or went on past what a recording may hold, has
    // no end line: it plays as far as it was recorded.)
    if (frames_ > 0 && !full_) write(formatEnd(frames_, settledStateHash(world)));
    errno = 0;
    // Closing flushes what is still buffered, so a full disk may show only here. The pointer is
    // cleared whatever the result, as the destructor must not close the file again.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && failedErrno_ < 0) failedErrno_ = errno;
    if (failedErrno_ < 0) {
        world.log().write(std::string("salon: the play is recorded in ")
                              .append(eng::printable(path_))
                              .append(" (")
                              .append(std::to_string(frames_))
                              .append(" frames)"));
        return true;
    }
    err << "salon: cannot write the recording to " << eng::printable(path_);
    if (failedErrno_ > 0) err << ": " << eng::systemReason(failedErrno_);
    err << "\n";
    return false;
}

void RecordingListener::onBack() {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Back;
    recorder_.note(e);
    inner_.onBack();
}

}  // namespace frontend

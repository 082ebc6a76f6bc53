/*
 * Turns a parsed recording into a headless run and checks that the run goes as recorded.
 * prepareReplay comes first: it reads and parses the file, overwrites the start options with the
 * header's values and leaves the recording in o.replaying. Session set-up then calls seedPrefs, so
 * the store holds the recorded values before a scene starts. runReplay needs both done. It hands a
 * ReplayFeed to the headless loop, which takes input and frame durations from it and reports back
 * after a frame, and then turns the outcome into a message and an exit code.
 */
#include "app/replay/replay_run.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/app.h"
#include "app/headless_loop.h"
#include "app/replay/recorder.h"
#include "app/run_setup.h"
#include "app/window_listener.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/safe_file.h"
#include "engine/prefs/prefs.h"
#include "services/consent_service.h"

namespace frontend {

namespace fs = std::filesystem;

namespace {

// Sixteen digits, zero-padded, as a recording writes its hashes, so the two can be compared by
// eye: 255 gives 00000000000000ff. With the terminator that is 17 bytes of the 24.
std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Both the path and the reason pass through printable, since the reason can quote text out of the
// recording. The exit code is returned so that a caller can refuse in one statement.
int refuse(const RunOptions& o, const std::string& why, std::ostream& err) {
    err << "salon: recording " << eng::printable(o.replayFile) << ": " << eng::printable(why)
        << "\n";
    return kExitUsage;
}

// The recorded frames, handed to the world one by one.
class ReplayFeed : public HeadlessFeed {
  public:
    // Keeps a reference, so the recording must outlive the feed; in runReplay the options' shared
    // pointer holds it.
    explicit ReplayFeed(const Recording& r) : r_(r) {}

    long frames() const override { return static_cast<long>(r_.frames.size()); }

    eng::Ticks before(eng::World& world, long n) override {
        // Frames count from 1 and the vector from 0: frame 1 is element 0.
        const RecordedFrame& f = r_.frames[static_cast<std::size_t>(n - 1)];
        auto& input = world.system<eng::InputSystem>();
        auto& services = eng::platform(world);
        for (const RecordedEvent& e : f.events) {
            switch (e.kind) {
                case RecordedEvent::Kind::Pointer:
                    input.push(e.pointer);
                    break;
                case RecordedEvent::Kind::Background:
                case RecordedEvent::Kind::Foreground:
                    // (A replay is headless: its platform is the headless one.)
                    if (auto* h = services.headless()) {
                        if (e.kind == RecordedEvent::Kind::Background)
                            h->sendToBackground();
                        else
                            h->bringToForeground();
                    }
                    break;
                case RecordedEvent::Kind::Back:
                    world.log().write("app: back");
                    break;
                // A replay has no window to switch, so the change goes to the preference store
                // alone, which set-up left in memory.
                case RecordedEvent::Kind::Fullscreen: {
                    WindowSettings settings;
                    settings.fullscreen = e.on;
                    settings.save(eng::prefs(world));
                    break;
                }
            }
        }
        return f.ticks;
    }

    // A frame without a recorded hash passes unchecked. At a mismatch the frame and the replayed
    // hash are kept for runReplay's message, and false tells the loop to stop.
    bool after(eng::World& world, long n) override {
        const RecordedFrame& f = r_.frames[static_cast<std::size_t>(n - 1)];
        if (!f.hash) return true;
        const std::uint64_t now = settledStateHash(world);
        if (now == *f.hash) {
            lastMatched_ = n;
            return true;
        }
        diverged_ = n;
        replayed_ = now;
        return false;
    }

    long diverged() const { return diverged_; }
    long lastMatched() const { return lastMatched_; }
    std::uint64_t replayed() const { return replayed_; }

  private:
    const Recording& r_;
    // 0 stands for none in both counters, which works because frames start at 1.
    long diverged_ = 0;
    long lastMatched_ = 0;
    std::uint64_t replayed_ = 0;
};

}  // namespace

std::optional<int> prepareReplay(RunOptions& o, std::ostream& err) {
    std::error_code ec;
    // (A link the player made to the file is followed; what it leads to is read with care.)
    const fs::path real = fs::canonical(o.replayFile, ec);
    std::string why;
    // When the path cannot be resolved, the one given is tried anyway, so that the reader supplies
    // the reason for the refusal.
    const auto text =
        eng::readRegularFile(ec ? fs::path(o.replayFile) : real, kMaxRecordingBytes, &why);
    if (!text) return refuse(o, why, err);
    ParsedRecording parsed = parseRecording(*text);
    if (!parsed.recording) return refuse(o, parsed.error, err);
    const RecordingHeader& h = parsed.recording->header;
    // Checked here because installPlatform skips a mode it does not know without a word, and the
    // run would start from another consent answer.
    if (!services::consentModeNamed(h.consent))
        return refuse(o, "the consent answer '" + h.consent + "' is none this game knows", err);
    // An empty scene would make chooseScene fall back to the first registered one.
    if (h.scene.empty()) return refuse(o, "the recording names no scene", err);
    o.headless = true;
    o.scene = h.scene;
    o.seed = h.seed;
    o.ads = h.ads;
    o.consent = h.consent;
    o.offline = h.offline;
    // The recorded height is not used: the surface is 16:9 from the clamped width. A 1000 by 1000
    // window gives 1000 by 562, the division dropping the half.
    o.width = std::clamp(h.windowWidth, 16, 7680);
    o.height = o.width * 9 / 16;
    // Must stay last: h refers into the recording that is moved from here.
    o.replaying = std::make_shared<const Recording>(std::move(*parsed.recording));
    return std::nullopt;
}

// Each value goes back under the type it was recorded with. The last branch relies on string being
// the only alternative left; a fourth type in the variant would make std::get throw there.
void seedPrefs(eng::Prefs& prefs, const std::vector<RecordedPref>& values) {
    for (const RecordedPref& p : values) {
        if (const int* i = std::get_if<int>(&p.value))
            prefs.setInt(p.key, *i);
        else if (const float* f = std::get_if<float>(&p.value))
            prefs.setFloat(p.key, *f);
        else
            prefs.setString(p.key, std::get<std::string>(p.value));
    }
}

int runReplay(RunSession& s, const RunOptions& o, std::ostream& out, std::ostream& err) {
    const Recording& r = *o.replaying;
    eng::World& world = s.world;
    const std::string file = eng::printable(o.replayFile);
    // Another version only earns a warning; the state hashes decide whether the play still agrees.
    if (r.header.game != gameVersion()) {
        const std::string line = std::string("salon: replay: ")
                                     .append(file)
                                     .append(" was recorded by version ")
                                     .append(eng::printable(r.header.game))
                                     .append(" of the game, and this is ")
                                     .append(gameVersion())
                                     .append(": it may go another way");
        world.log().write(line);
        err << line << "\n";
    }
    ReplayFeed feed(r);
    const int code = runHeadlessLoop(s, o, err, &feed);
    // Looked at before the loop's own code, so a divergence is what gets reported whatever that
    // code is. Reading *f.hash is sound because after() notes a divergence only for a frame that
    // has one.
    if (feed.diverged() > 0) {
        const RecordedFrame& f = r.frames[static_cast<std::size_t>(feed.diverged() - 1)];
        std::string line = std::string("salon: replay: the play went another way by frame ")
                               .append(std::to_string(feed.diverged()))
                               .append(": state hash ")
                               .append(hex(feed.replayed()))
                               .append(", recorded ")
                               .append(hex(*f.hash));
        // The last match narrows the search: with hashes at frames 60 and 120, a match at 60 and a
        // mismatch at 120 put the first difference somewhere in frames 61 to 120.
        line.append(feed.lastMatched() > 0
                        ? " (frame " + std::to_string(feed.lastMatched()) + " still matched)"
                        : " (no frame before it was checked)");
        world.log().write(line);
        err << line << "\n";
        return kExitDiverged;
    }
    // A run that stopped for another reason may not have reached the last frame, so its state is
    // not compared with the final hash.
    if (code != kExitOk) return code;
    const std::uint64_t final = settledStateHash(world);
    std::string line = std::string("salon: replay: ")
                           .append(std::to_string(r.frames.size()))
                           .append(" frames of ")
                           .append(file)
                           .append(" played, final state hash ")
                           .append(hex(final));
    // With no final hash the run still counts as a success, as the hashes met on the way all
    // matched.
    if (!r.endHash) {
        line.append(" (the recording was cut short: it has no final hash to compare)");
    } else if (*r.endHash == final) {
        line.append(", as recorded");
    } else {
        line.append(", recorded ").append(hex(*r.endHash)).append(": the play went another way");
        world.log().write(line);
        err << line << "\n";
        return kExitDiverged;
    }
    world.log().write(line);
    out << line << "\n";
    return kExitOk;
}

}  // namespace frontend

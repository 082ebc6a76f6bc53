// The frame-time report of a window run (--frame-stats FILE): one line per drawn frame with
// the time spent building the draw list (layout, draw list, frame digest, sprites made
// ready), drawing it, and inside present, and the output pixels its quads filled; at the end
// a summary (frames drawn and left undrawn, median / 99th percentile / mean of each time) in
// the file and one line of it in the log. A screenshot's time on the main thread (its pixels
// read back and handed to the writer) is a line of its own, and its median and maximum join
// the summary. Times are microseconds of the steady clock. Headless runs draw only the
// frames they take pictures of: those are reported the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace frontend {

struct FrameTimes {
    double gameTime = 0;  // seconds of game time when drawn
    std::int64_t buildUs = 0, drawUs = 0, presentUs = 0;
    double pixels = 0;  // output pixels the frame's quads covered (overdraw counted)
    int batches = 0, quads = 0;
    bool cached = false;  // the unchanged part came from the cached composition
};

struct FrameSummary {
    long drawn = 0, undrawn = 0;
    double medianBuildUs = 0, medianDrawUs = 0, medianPresentUs = 0, medianBusyUs = 0;
    double p99BuildUs = 0, p99DrawUs = 0, p99PresentUs = 0, p99BusyUs = 0;
    double meanBusyUs = 0, medianPixels = 0;
    long shots = 0;
    double medianShotUs = 0, maxShotUs = 0;
};

// The median, 99th percentile (nearest rank) and mean of the frames kept so far, and the
// median and maximum of the screenshots' times.
FrameSummary summarize(const std::vector<FrameTimes>& frames, long undrawn,
                       const std::vector<std::int64_t>& shotUs = {});
// The summary as one line of text (the log's line, the file's last).
std::string summaryLine(const FrameSummary& s);

class FrameStats {
  public:
    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Opens (replaces) the report file; false with the system's reason in `error`.
    bool open(const std::string& path, std::string& error);
    bool active() const { return file_ != nullptr; }
    void drawn(const FrameTimes& t);
    void undrawn() { ++undrawn_; }
    // A screenshot taken at `gameTime` kept the main thread `us` microseconds.
    void shot(double gameTime, std::int64_t us);
    // Writes the summary and closes the file; false when any line could not be written.
    bool finish(std::string& summary);

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<FrameTimes> frames_;
    long undrawn_ = 0;
    std::vector<std::int64_t> shots_;
    bool failed_ = false;
};

}  // namespace frontend

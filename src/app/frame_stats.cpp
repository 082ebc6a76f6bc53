/*
 * Collects the times of drawn frames and screenshots, writes them to a tab-separated file as they
 * come, and sums them up at the end. The calls run open, then drawn, undrawn and shot in the order
 * things happen, then finish. A failed write does not stop the run: it sets a flag that finish
 * reports. The samples also stay in memory, because medians and percentiles need the whole set.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "engine/core/printable.h"
#include "engine/platform/safe_file.h"

namespace frontend {

namespace {

// The value at rank ceil(q * n) of the sorted values (nearest rank); 0 for none.
double rank(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    // Sorts its own copy, so the caller's values keep their order.
    std::sort(v.begin(), v.end());
    const auto n = static_cast<double>(v.size());
    // For 10 values the median is rank 5, index 4, and the 99th percentile is ceil(9.9) = 10,
    // index 9. An even count gives the lower middle value, not an average. The floor of 1 keeps
    // the subtraction from wrapping below zero when q is 0.
    const auto i = static_cast<std::size_t>(std::max(1.0, std::ceil(q * n))) - 1;
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

FrameSummary summarize(const std::vector<FrameTimes>& frames, long undrawn,
                       const std::vector<std::int64_t>& shotUs) {
    FrameSummary s;
    s.drawn = static_cast<long>(frames.size());
    s.undrawn = undrawn;
    std::vector<double> build, draw, present, busy, pixels;
    double sum = 0;
    for (const FrameTimes& f : frames) {
        build.push_back(static_cast<double>(f.buildUs));
        draw.push_back(static_cast<double>(f.drawUs));
        present.push_back(static_cast<double>(f.presentUs));
        // Busy time is ranked on each frame's own sum, so its median is not the sum of the other
        // medians: build 1, 2, 9 with draw 5, 1, 2 and no present gives medians 2 and 2, but busy
        // 6, 3, 11 has the median 6.
        const double b = static_cast<double>(f.buildUs + f.drawUs + f.presentUs);
        busy.push_back(b);
        pixels.push_back(f.pixels);
        sum += b;
    }
    s.medianBuildUs = rank(build, 0.5);
    s.medianDrawUs = rank(draw, 0.5);
    s.medianPresentUs = rank(present, 0.5);
    s.medianBusyUs = rank(busy, 0.5);
    s.p99BuildUs = rank(build, 0.99);
    s.p99DrawUs = rank(draw, 0.99);
    s.p99PresentUs = rank(present, 0.99);
    s.p99BusyUs = rank(busy, 0.99);
    s.meanBusyUs = frames.empty() ? 0 : sum / static_cast<double>(frames.size());
    s.medianPixels = rank(pixels, 0.5);
    const std::vector<double> shots(shotUs.begin(), shotUs.end());
    s.shots = static_cast<long>(shots.size());
    s.medianShotUs = rank(shots, 0.5);
    s.maxShotUs = rank(shots, 1.0);
    return s;
}

std::string summaryLine(const FrameSummary& s) {
    char line[400];
    std::snprintf(line, sizeof line,
                  "frame stats: %ld frames drawn, %ld not drawn (unchanged); median / p99 us: "
                  "build %.0f / %.0f, draw %.0f / %.0f, present %.0f / %.0f, busy %.0f / %.0f; "
                  "mean busy %.0f us; median pixels filled %.0f",
                  s.drawn, s.undrawn, s.medianBuildUs, s.p99BuildUs, s.medianDrawUs, s.p99DrawUs,
                  s.medianPresentUs, s.p99PresentUs, s.medianBusyUs, s.p99BusyUs, s.meanBusyUs,
                  s.medianPixels);
    // Copied out before the buffer is used again for the screenshots' part.
    std::string out = line;
    if (s.shots > 0) {
        std::snprintf(line, sizeof line,
                      "; %ld screenshots, median / max us %.0f / %.0f (read back and handed to "
                      "the writer)",
                      s.shots, s.medianShotUs, s.maxShotUs);
        out += line;
    }
    return out;
}

FrameStats::~FrameStats() {
    if (file_) std::fclose(file_);
}

bool FrameStats::open(const std::string& path, std::string& error) {
    // Cleared first so that the reason given below cannot be left over from an earlier call.
    errno = 0;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = std::string("cannot write the frame statistics to ")
                    .append(eng::printable(path))
                    .append(": ")
                    .append(eng::systemReason(errno));
        return false;
    }
    path_ = path;
    if (std::fputs("# frame\tgame_s\tbuild_us\tdraw_us\tpresent_us\tbusy_us\tpixels\tbatches\tquads"
                   "\tcached\n",
                   file_) < 0)
        failed_ = true;
    return true;
}

void FrameStats::drawn(const FrameTimes& t) {
    // Kept even with no file open, so finish can still sum up. The size after this push is the
    // frame's number in the file: it starts at 1 and skips undrawn frames.
    frames_.push_back(t);
    if (!file_) return;
    if (std::fprintf(file_, "%zu\t%.3f\t%lld\t%lld\t%lld\t%lld\t%.0f\t%d\t%d\t%d\n", frames_.size(),
                     t.gameTime, static_cast<long long>(t.buildUs),
                     static_cast<long long>(t.drawUs), static_cast<long long>(t.presentUs),
                     static_cast<long long>(t.buildUs + t.drawUs + t.presentUs), t.pixels,
                     t.batches, t.quads, t.cached ? 1 : 0) < 0)
        failed_ = true;
}

void FrameStats::shot(double gameTime, std::int64_t us) {
    shots_.push_back(us);
    if (file_ &&
        std::fprintf(file_, "# shot\t%.3f\t%lld\n", gameTime, static_cast<long long>(us)) < 0)
        failed_ = true;
}

bool FrameStats::finish(std::string& summary) {
    summary = summaryLine(summarize(frames_, undrawn_, shots_));
    if (!file_) return true;
    if (std::fprintf(file_, "# %s\n", summary.c_str()) < 0) failed_ = true;
    // Output is buffered, so a full disk may show only when the file is closed; the result counts
    // like any other write. Clearing file_ afterwards keeps the destructor from closing it a
    // second time.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace frontend

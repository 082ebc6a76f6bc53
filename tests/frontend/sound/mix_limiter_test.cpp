// The mix's soft limiter on made-up buffers: quiet sound passes as it was meant to sound, a
// pile-up stays under the ceiling without a corner, and the level comes back once it is over.
#include "frontend/sound/mix_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Stereo frames of a sine of `level` (full scale 1) on the left and `rightLevel` on the
// right, as the mixer hands them over: added at kMixHeadroom and clipped to 16 bits.
std::vector<std::int16_t> mixed(double level, double rightLevel, double seconds, double hz = 440) {
    std::vector<std::int16_t> out;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const double s = std::sin(2 * kPi * hz * i / kRate);
        for (const double l : {level, rightLevel}) {
            const double v = std::round(s * l * kMixHeadroom * 32768.0);
            out.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return out;
}

double peakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, int channel) {
    double peak = 0;
    for (std::size_t i = from + channel; i < to; i += 2)
        peak = std::max(peak, std::abs(s[i] / 32768.0));
    return peak;
}

TEST(MixLimiter, QuietSoundComesOutAtItsOwnLevelAndLoudSoundStaysUnderTheCeiling) {
    struct Case {
        double level;   // of the sum the voices make (full scale 1)
        double lowest;  // the output's peak lies between these
        double highest;
    };
    const double ceiling = MixLimiter::kCeiling + 1.0 / 32768;  // and the last bit's rounding
    const Case cases[] = {
        {0.1, 0.0999, 0.1001},  // far below the knee: as it was
        {0.7, 0.6999, 0.7001},  // just below it
        {0.85, 0.75, 0.85},     // in the bend: turned down, a little
        {1.0, 0.8, ceiling},    // what clipped before
        {2.0, 0.85, ceiling},   // two loud clips at once
        {5.0, 0.85, ceiling},   // a pile-up, clipped while adding up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        MixLimiter limiter(2, kRate);
        std::vector<std::int16_t> s = mixed(c.level, c.level, 0.5);
        limiter.process(s.data(), s.size());
        const double peak = peakOf(s, 0, s.size(), 0);
        EXPECT_GE(peak, c.lowest);
        EXPECT_LE(peak, c.highest);
        EXPECT_EQ(peakOf(s, 0, s.size(), 1), peak);
    }
}

TEST(MixLimiter, TheCurveBendsWithoutACornerAndNeverPassesTheCeiling) {
    EXPECT_EQ(MixLimiter::curve(0.5f), 0.5f);
    EXPECT_EQ(MixLimiter::curve(MixLimiter::kKnee), MixLimiter::kKnee);
    // The slope just above the knee is still 1, and it falls from there.
    const float k = MixLimiter::kKnee, e = 1e-3f;
    EXPECT_NEAR((MixLimiter::curve(k + e) - k) / e, 1.0f, 0.01f);
    float last = k;
    for (float level = k + 0.05f; level < 20; level += 0.05f) {
        const float out = MixLimiter::curve(level);
        EXPECT_GT(out, last - 1e-6f) << level;
        EXPECT_LE(out, MixLimiter::kCeiling) << level;
        last = out;
    }
    EXPECT_EQ(MixLimiter::curve(-1.0f), 0.0f);
    EXPECT_EQ(MixLimiter::curve(NAN), 0.0f);
}

TEST(MixLimiter, BothSidesAreTurnedDownAlikeAndTheLevelComesBackAfterThePileUp) {
    MixLimiter limiter(2, kRate);
    // A loud left side and a quiet right one for half a second, then both quiet.
    std::vector<std::int16_t> s = mixed(1.8, 0.3, 0.5);
    const std::size_t loudEnd = s.size();
    const std::vector<std::int16_t> after = mixed(0.3, 0.3, 1.0);
    s.insert(s.end(), after.begin(), after.end());
    limiter.process(s.data(), s.size());
    // Under the pile-up the right side is turned down by the same factor as the left.
    const double left = peakOf(s, loudEnd / 2, loudEnd, 0);
    const double right = peakOf(s, loudEnd / 2, loudEnd, 1);
    EXPECT_LE(left, MixLimiter::kCeiling + 1.0 / 32768);
    EXPECT_NEAR(right / left, 0.3 / 1.8, 0.01);
    // A tenth of a second on the level is coming back; half a second on it is back whole.
    const std::size_t tenth = kRate / 10 * 2;
    EXPECT_LT(peakOf(s, loudEnd, loudEnd + tenth / 4, 1), 0.29);
    EXPECT_NEAR(peakOf(s, loudEnd + 5 * tenth, s.size(), 1), 0.3, 0.0002);
    EXPECT_NEAR(peakOf(s, loudEnd + 5 * tenth, s.size(), 0), 0.3, 0.0002);
}

TEST(MixLimiter, AnEmptyBufferAndACutFrameAreLeftAlone) {
    MixLimiter limiter(2, kRate);
    limiter.process(nullptr, 0);
    std::vector<std::int16_t> s{1000, -1000, 12345};  // one frame and half of another
    limiter.process(s.data(), s.size());
    EXPECT_EQ(s, (std::vector<std::int16_t>{2000, -2000, 12345}));
}

}  // namespace
}  // namespace frontend

#include "frontend/sound/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {
constexpr float kReleaseSeconds = 0.1f;  // time for the envelope to fall by 1/e
constexpr float kFullScale = 32768.0f;
}  // namespace

MixLimiter::MixLimiter(int channels, int sampleRate)
    : channels_(std::max(1, channels)),
      release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

float MixLimiter::curve(float level) {
    if (!(level > kKnee)) return level > 0 ? level : 0.0f;  // NaN too
    // Above the knee: the knee plus the room up to the ceiling, filled along tanh, whose
    // slope is 1 at the knee (so the bend has no corner) and which never reaches the top.
    const float room = kCeiling - kKnee;
    return kKnee + room * std::tanh((level - kKnee) / room);
}

void MixLimiter::process(std::int16_t* samples, std::size_t count) {
    const std::size_t n = static_cast<std::size_t>(channels_);
    const float makeUp = 1.0f / (kMixHeadroom * kFullScale);
    for (std::size_t f = 0; f + n <= count; f += n) {
        float peak = 0;
        for (std::size_t c = 0; c < n; ++c)
            peak = std::max(peak, std::fabs(static_cast<float>(samples[f + c]) * makeUp));
        // Instant attack: the envelope is never below the frame it scales, so no output
        // sample can pass the curve's top.
        envelope_ = std::max(peak, envelope_ * release_);
        const float gain = envelope_ > kKnee ? curve(envelope_) / envelope_ : 1.0f;
        for (std::size_t c = 0; c < n; ++c) {
            const float out = static_cast<float>(samples[f + c]) * makeUp * gain * kFullScale;
            samples[f + c] =
                static_cast<std::int16_t>(std::clamp(std::lround(out), -32768L, 32767L));
        }
    }
}

}  // namespace frontend

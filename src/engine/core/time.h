// Game time. Kept as integer ticks so fixed-step runs repeat exactly.
//
// One tick is 1/6,000,000 s, so the fixed step of 1/60 s is exactly 100,000 ticks.
// Scaled time advances by the frame's real duration times the time scale; real time ignores
// the scale. A long frame (a stall, a window drag) advances scaled time by at most kMaxDelta.
#pragma once

#include <cstdint>

namespace eng {

using Ticks = std::int64_t;
constexpr Ticks kTicksPerSecond = 6'000'000;
constexpr Ticks kFixedStepTicks = kTicksPerSecond / 60;
constexpr Ticks kMaxDeltaTicks = kTicksPerSecond / 3;

constexpr Ticks secondsToTicks(double s) {
    const double t = s * static_cast<double>(kTicksPerSecond);
    return static_cast<Ticks>(t >= 0 ? t + 0.5 : t - 0.5);
}
constexpr double ticksToSeconds(Ticks t) {
    return static_cast<double>(t) / kTicksPerSecond;
}

class Time {
  public:
    // Advances one frame whose real duration was realDelta ticks.
    void advance(Ticks realDelta);
    // Advances one frame of real time only (the app is held): scaled time stands still.
    void advanceHeld(Ticks realDelta);

    Ticks now() const { return scaled_; }         // scaled game time
    Ticks realNow() const { return real_; }       // unscaled time since the run began
    Ticks delta() const { return scaledDelta_; }  // scaled duration of the current frame
    Ticks realDelta() const { return realDelta_; }
    double time() const { return ticksToSeconds(scaled_); }
    double realtime() const { return ticksToSeconds(real_); }
    float deltaTime() const { return static_cast<float>(ticksToSeconds(scaledDelta_)); }
    float unscaledDeltaTime() const { return static_cast<float>(ticksToSeconds(realDelta_)); }
    std::uint64_t frameCount() const { return frame_; }

    float timeScale() const { return scale_; }
    void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }

  private:
    Ticks scaled_ = 0, real_ = 0, scaledDelta_ = 0, realDelta_ = 0;
    double scaledRemainder_ = 0;  // sub-tick carry so a fractional scale loses no time
    float scale_ = 1.0f;
    std::uint64_t frame_ = 0;
};

}  // namespace eng

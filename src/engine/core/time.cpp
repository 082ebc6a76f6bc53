/*
 * Moves both clocks on by one frame, with negative durations counted as zero; a held frame leaves
 * scaled time alone.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace eng {

void Time::advance(Ticks realDelta) {
    realDelta = std::max<Ticks>(realDelta, 0);
    const Ticks clamped = std::min(realDelta, kMaxDeltaTicks);
    realDelta_ = realDelta;  // real time is never clamped: real-time waits stay true to the clock
    real_ += realDelta;
    // At scale 0.5, 100,001 ticks give 50,000.5: 50,000 are added and 0.5 is carried to the next
    // frame.
    const double exact = static_cast<double>(clamped) * scale_ + scaledRemainder_;
    const auto whole = static_cast<Ticks>(exact);
    scaledRemainder_ = exact - static_cast<double>(whole);
    scaledDelta_ = whole;
    scaled_ += whole;
    ++frame_;
}

void Time::advanceHeld(Ticks realDelta) {
    realDelta = std::max<Ticks>(realDelta, 0);
    realDelta_ = realDelta;
    real_ += realDelta;
    scaledDelta_ = 0;
    ++frame_;
}

}  // namespace eng

// A soft limiter for the mixed sound, so that many clips sounding at once bend smoothly
// under full scale instead of clipping.
//
// The mixer adds its voices at a reduced level (kMixHeadroom) so that their sum rarely
// clips while it is being added up; the limiter takes the sum back up to the level the
// voices were meant to have. Below the knee (-3 dBFS) every sample comes out as it would
// have without the limiter; above it, the level of the loudest channel, followed at once as
// it rises and let go over about a tenth of a second, is bent along a smooth curve towards
// the ceiling (-1 dBFS), which it never passes. Both channels are turned down alike, so a
// loud sound on one side does not move the picture. It looks at no sample ahead, so it
// adds no delay.
//
// Samples are signed 16-bit, channels interleaved. One limiter serves one output stream;
// process() is called on the sound device's thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frontend {

// The level the mixer's voices are added at: the sum has this much room above full scale
// before it clips.
inline constexpr float kMixHeadroom = 0.5f;

class MixLimiter {
  public:
    // `channels` interleaved channels at `sampleRate` frames a second.
    MixLimiter(int channels, int sampleRate);

    // Takes `count` samples added at kMixHeadroom back to their level, limited; in place.
    // A frame cut short at the end is left as it is.
    void process(std::int16_t* samples, std::size_t count);

    // The output level for an input level (full scale 1): the identity up to the knee, then
    // a curve with no corner that rises towards the ceiling and stays under it.
    static float curve(float level);
    static constexpr float kKnee = 0.70794578f;     // -3 dBFS
    static constexpr float kCeiling = 0.89125094f;  // -1 dBFS

  private:
    int channels_;
    float release_;  // the envelope's fall per frame, as a factor
    float envelope_ = 0;
};

}  // namespace frontend

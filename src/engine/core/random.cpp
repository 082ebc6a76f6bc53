/*
 * Draws ints and floats from the seeded generator.
 */
#include "engine/core/random.h"

namespace eng {

int Random::range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>(gen_() % span);
}

float Random::range(float minInclusive, float maxInclusive) {
    // The top 53 bits over 2^53 - 1 give 0 to 1, both ends included.
    const double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

}  // namespace eng

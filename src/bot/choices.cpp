/*
 * Expands one seed into numbers, ranges and shuffles; each draw advances the shared state, so the
 * order of calls decides what a caller gets.
 */
#include "bot/choices.h"

#include <numeric>
#include <utility>

namespace bot {

std::uint64_t Choices::next() {
    // SplitMix64: every seed, 0 included, gives a well-mixed stream.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Choices::between(double lo, double hi) {
    // 53 bits fit a double exactly, so unit stays below 1.
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
    return lo + (hi - lo) * unit;
}

std::vector<std::size_t> Choices::order(std::size_t n) {
    std::vector<std::size_t> out(n);
    std::iota(out.begin(), out.end(), std::size_t{0});
    // Shuffles from the back; n below 2 draws nothing.
    for (std::size_t i = n; i > 1; --i) std::swap(out[i - 1], out[next() % i]);
    return out;
}

}  // namespace bot

// The bot's own choices, drawn from its seed: the order it takes equal targets in, the bend
// of its finger's path, its pace within a task and its short pauses before a pick. The same
// seed gives the same play; three seeds give three different plays of one level that still
// finish every task. Numbers come from a small generator of our own, so a seed plays the same
// on every compiler and library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bot {

class Choices {
  public:
    explicit Choices(std::uint64_t seed) : state_(seed) {}

    // A number in [lo, hi).
    double between(double lo, double hi);
    // The indices 0..n-1 in an order of their own.
    std::vector<std::size_t> order(std::size_t n);

  private:
    std::uint64_t next();
    std::uint64_t state_;
};

}  // namespace bot

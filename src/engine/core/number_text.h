// Finite numbers read from text the same on every build: the whole text, in the C form
// ("0.25", "1e-3"; never a locale's comma), with no leading space or plus sign, as
// std::from_chars reads it; infinities, NaN and numbers too big for the type are refused. Where the
// standard library has no from_chars for floating point (the browser build's), a stream in the
// classic locale reads it instead, to the same result.
#pragma once

#include <string_view>

namespace eng {

// False (and `out` untouched) unless all of `text` is one finite number.
bool readNumber(std::string_view text, double& out);
bool readNumber(std::string_view text, float& out);

namespace detail {
// The stream reading, on every build (so tests hold it to the same cases).
bool readNumberByStream(std::string_view text, double& out);
bool readNumberByStream(std::string_view text, float& out);
}  // namespace detail

}  // namespace eng

/*
 * Parses one finite number from a whole text, through std::from_chars where the library has it for
 * floating point and through a stream otherwise. Both routes refuse leftovers such as the x in
 * "1.5x". Both fill a local first, so `out` changes only on success.
 */
#include "engine/core/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace eng {
namespace {

template <class T>
bool byStream(std::string_view text, T& out) {
    // from_chars takes no leading space or plus sign; hexadecimal is refused alike (no 'x'
    // is a digit).
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T v{};
    in >> std::noskipws >> v;
    // fail() is asked first, since peek() on a stream already at its end sets the fail bit itself.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

template <class T>
bool read(std::string_view text, T& out) {
#ifdef __cpp_lib_to_chars
    T v{};
    const auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // isfinite is needed because from_chars accepts "inf" and "nan" as text.
    if (ec != std::errc() || at != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
#else
    return byStream(text, out);
#endif
}

}  // namespace

bool readNumber(std::string_view text, double& out) {
    return read(text, out);
}
bool readNumber(std::string_view text, float& out) {
    return read(text, out);
}

namespace detail {
bool readNumberByStream(std::string_view text, double& out) {
    return byStream(text, out);
}
bool readNumberByStream(std::string_view text, float& out) {
    return byStream(text, out);
}
}  // namespace detail

}  // namespace eng

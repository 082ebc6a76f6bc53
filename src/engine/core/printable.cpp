/*
 * Rewrites control bytes as visible escapes and copies the rest through unchanged.
 */
#include "engine/core/printable.h"

#include <cstdio>

namespace eng {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // With a signed char, UTF-8 bytes from 0x80 up would be negative, pass the `< 0x20` test
        // and be escaped by mistake.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char esc[8];
                    // Four characters and the terminator: byte 0x1b gives \x1b.
                    std::snprintf(esc, sizeof esc, "\\x%02x", c);
                    out += esc;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

}  // namespace eng

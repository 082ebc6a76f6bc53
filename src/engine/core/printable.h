// Text from outside (a command-line argument, a file name) made safe to echo in a message:
// control characters are written as escapes ("\n", "\t", "\x1b"), so a name can never end a
// line or start a forged one.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// `text` with every byte below 0x20 and 0x7f escaped (so escaping twice changes nothing more).
std::string printable(std::string_view text);

}  // namespace eng

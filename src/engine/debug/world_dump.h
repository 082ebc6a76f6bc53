// A text dump of everything a scene holds: every object (path, tag, active flag, transform,
// rectangle) and every component (type, enabled, its values, and each reference its check
// lists, by the path of what it points at). The same world gives the same text, byte for
// byte, so two builds of a scene can be compared with diff.
#pragma once

#include <string>

namespace eng {

class World;

std::string dumpWorld(const World& world);

}  // namespace eng

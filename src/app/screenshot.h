// Screenshots: the renderer's RGB frames as the platform's screen captures and as PNG files.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/platform/platform.h"
#include "frontend/image.h"

namespace eng {
class Log;
}

namespace frontend {

// An RGB image as a screen capture (empty for any other kind).
eng::RgbImage toRgb(Image img);
// The path of the `index`th of a run's numbered screenshots in `dir` (shot_0001.png, ...).
std::string shotPath(const std::string& dir, int index);
// Writes a PNG file whole, compressed fast: a temporary file beside it takes the pixels, then its
// name, so a failure or a kill never leaves half a picture under `path`. On failure returns false
// with a message naming the file and the system's reason.
bool writePngFile(const std::string& path, const Image& img, std::string& error);
// Writes a frame to a PNG file; a failure goes to `err` and the log, and returns false.
bool writeShot(const Image& img, const std::string& path, eng::Log& log, std::ostream& err);

}  // namespace frontend

// The photo gallery of one run. Photos go into the user's pictures folder (see
// services/gallery/pictures_folder.h), or into <data-dir>/gallery when --data-dir is given or
// the run is headless or autoplayed, so test and bot runs never touch a person's folders.
//
// Headless and autoplayed runs name their photos by a clock that starts at 10:00:00 on
// 1 January 2026 and runs with game time, so the same seed writes the same log; a window
// played by a person uses the local time.
#pragma once

#include <ctime>
#include <filesystem>

#include "app/app.h"

namespace eng {
class World;
}

namespace frontend {

// Where this run's albums lie.
std::filesystem::path galleryRootFor(const RunOptions& o, const std::filesystem::path& dataDir);
// The clock of a bot or headless run at `gameSeconds` of game time.
std::tm botClockAt(double gameSeconds);
// Puts the run's gallery and clock behind services::gallery(world).
void installGallery(eng::World& world, const RunOptions& o, const std::filesystem::path& dataDir);

}  // namespace frontend

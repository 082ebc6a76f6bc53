// Where the game keeps its files (preferences, the log, photos): $XDG_DATA_HOME/salon, or
// ~/.local/share/salon when that is not set. A relative or empty XDG_DATA_HOME does not
// count, as the base-directory convention says, nor does a relative or empty HOME: with
// neither there is no folder of the user's to use, and the caller must be told one (never
// the current or a temporary folder, which another run or another user may share).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The folder for these environment values (either may be null, empty or relative); nothing
// when neither names an absolute folder.
std::optional<std::filesystem::path> dataDirectoryFor(const char* xdgDataHome, const char* home);
// The folder for this process's environment, as above.
std::optional<std::filesystem::path> defaultDataDirectory();
// Creates the folder (and its parents) when missing. On failure writes why into `error`.
bool makeDataDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace eng

// Where the game keeps its files (preferences, the log): $XDG_DATA_HOME/salon, or
// ~/.local/share/salon when that is not set.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class World;

// The folder for these environment values (either may be null or empty).
std::filesystem::path dataDirectoryFor(const char* xdgDataHome, const char* home);
// The folder for this process's environment.
std::filesystem::path defaultDataDirectory();
// Creates the folder (and its parents) when missing. On failure writes why into `error`.
bool makeDataDirectory(const std::filesystem::path& dir, std::string* error = nullptr);
// Creates the folder when missing and appends the world's log to dir/salon.log.
// Failures are written to the log, which goes on in memory and on stderr.
bool openLogFile(World& world, const std::filesystem::path& dir);

inline constexpr const char* kLogFileName = "salon.log";

}  // namespace eng

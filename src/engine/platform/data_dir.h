// Where the game keeps its files (preferences, the log, photos): $XDG_DATA_HOME/salon, or
// ~/.local/share/salon when that is not set, the home folder being $HOME or else the one the
// password database gives the user. A relative or empty XDG_DATA_HOME does not count, as the
// base-directory convention says, nor does a relative or empty home: with none there is no
// folder of the user's to use, and the caller must be told one (never the current or a
// temporary folder, which another run or another user may share).
//
// The folder is the user's alone: it is made 0700, and one that is not a folder, belongs to
// another user, or that others may write into is refused, as are the system's own folders
// (/, /proc, /sys, /dev, /etc, /usr and what lies inside them). (The web build's in-memory
// folders have no owners: there only the kind of file is checked.)
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The folder for these environment values and the home folder of the user's password entry
// (any may be null, empty or relative); nothing when none names an absolute folder.
std::optional<std::filesystem::path> dataDirectoryFor(const char* xdgDataHome, const char* home,
                                                      const char* passwordHome = nullptr);
// The folder for this process's environment and user, as above.
std::optional<std::filesystem::path> defaultDataDirectory();
// Whether `dir` is, or lies inside, one of the system's folders no game writes into.
bool isSystemFolder(const std::filesystem::path& dir);
// Makes the folder (and its parents) when missing, the folder itself 0700, and checks that it
// may hold the game's files (see above). On failure writes why into `error`.
bool makeDataDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace eng

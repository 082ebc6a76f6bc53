// Where the gallery's albums lie: the user's pictures folder (what `xdg-user-dir PICTURES`
// answers: XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs;
// without it ~/Pictures), or, for test and bot runs, <data-dir>/gallery.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace services {

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an
// absolute path, quoted), with $HOME replaced; nothing when it is missing, malformed, or
// names the home folder itself.
std::optional<std::filesystem::path> picturesDirIn(std::string_view userDirsText,
                                                   const std::filesystem::path& home);
// The pictures folder for these environment values (each may be null): nothing without an
// absolute HOME.
std::optional<std::filesystem::path> picturesFolderFor(const char* home, const char* xdgConfigHome);
// The same for this process's environment.
std::optional<std::filesystem::path> userPicturesFolder();
// The root of a run's gallery inside its data folder.
std::filesystem::path dataGalleryRoot(const std::filesystem::path& dataDir);

}  // namespace services

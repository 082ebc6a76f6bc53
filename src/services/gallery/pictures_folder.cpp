/*
 * Finds the folder that holds the gallery's albums. userPicturesFolder reads the environment and
 * hands it to picturesFolderFor, which opens the user-dirs file and passes its text to
 * picturesDirIn. A missing file, or one without a usable line, ends in "Pictures" under the home
 * folder.
 */
#include "services/gallery/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace services {

std::optional<fs::path> picturesDirIn(std::string_view text, const fs::path& home) {
    std::istringstream lines{std::string(text)};
    std::string line;
    std::optional<fs::path> found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // The length test keeps a lone quote from passing as both ends, which would make the
        // `size() - 2` below wrap.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        fs::path p;
        if (value.rfind("$HOME", 0) == 0) {
            // "$HOMEWORK" is not $HOME and is skipped. Leading slashes go because joining an
            // absolute path would replace `home`: "/Pics" becomes "Pics".
            std::string rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/') continue;
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            if (rest.empty()) continue;  // the home folder itself: the folder is switched off
            p = home / rest;
        } else if (!value.empty() && value.front() == '/') {
            p = value;
        } else {
            continue;
        }
        // Catches the home folder spelled as an absolute path, such as "/home/x/../u" for
        // "/home/u"; an earlier good line stays in `found`.
        if (p.lexically_normal() == home.lexically_normal()) continue;
        found = p;  // the last line wins, as the shell would have it
    }
    return found;
}

std::optional<fs::path> picturesFolderFor(const char* home, const char* xdgConfigHome) {
    if (!home || !*home || home[0] != '/') return std::nullopt;
    const fs::path h(home);
    // An unset, empty or relative value is ignored in favour of ".config".
    const fs::path config =
        (xdgConfigHome && xdgConfigHome[0] == '/') ? fs::path(xdgConfigHome) : h / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto p = picturesDirIn(text.str(), h)) return p;
    }
    return h / "Pictures";
}

std::optional<fs::path> userPicturesFolder() {
    return picturesFolderFor(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

fs::path dataGalleryRoot(const fs::path& dataDir) {
    return dataDir / "gallery";
}

}  // namespace services

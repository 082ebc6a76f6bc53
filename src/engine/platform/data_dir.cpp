#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/world.h"

namespace eng {

namespace fs = std::filesystem;

fs::path dataDirectoryFor(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory convention says.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "salon";
    if (home && *home) return fs::path(home) / ".local" / "share" / "salon";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return fs::path(pw->pw_dir) / ".local" / "share" / "salon";
    return fs::current_path() / ".salon";
}

fs::path defaultDataDirectory() {
    return dataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool makeDataDirectory(const fs::path& dir, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = ec ? ec.message() : "not a folder";
    return false;
}

bool openLogFile(World& world, const fs::path& dir) {
    std::string error;
    if (!makeDataDirectory(dir, &error)) {
        world.log().write("Cannot create the data folder " + dir.string() + ": " + error);
        return false;
    }
    const fs::path file = dir / kLogFileName;
    if (!world.log().openFile(file.string())) {
        world.log().write("Cannot open the log file " + file.string());
        return false;
    }
    return true;
}

}  // namespace eng

#include "engine/platform/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

bool absolute(const char* dir) {
    return dir && *dir && fs::path(dir).is_absolute();
}

}  // namespace

std::optional<fs::path> dataDirectoryFor(const char* xdgDataHome, const char* home) {
    if (absolute(xdgDataHome)) return fs::path(xdgDataHome) / "salon";
    if (absolute(home)) return fs::path(home) / ".local" / "share" / "salon";
    return std::nullopt;
}

std::optional<fs::path> defaultDataDirectory() {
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

}  // namespace eng

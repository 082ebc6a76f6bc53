/*
 * Picks the game's data folder from the environment and the password database, then creates it and
 * decides whether it may be used. Choosing works on strings and creates nothing. Making the folder
 * refuses system folders first, before anything is written, then creates what is missing and
 * judges what lies there, new or old. A refusal leaves a short reason without the path in the
 * caller's error.
 */
#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/platform/safe_file.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

bool absolute(const char* dir) {
    return dir && *dir && fs::path(dir).is_absolute();
}

// The home folder of the process's user in the password database, or empty.
std::string passwordHomeFolder() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The entry's strings, pw_dir among them, lie in this buffer, so the result must be copied out
    // before it goes.
    std::vector<char> buffer(16 * 1024);
    // A user without an entry gives return value 0 and a null `found`, so both are tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

// Compares whole path components, not characters: "/usr/local" starts with "/usr", but "/usrdata"
// does not.
bool startsWith(const fs::path& dir, const fs::path& root) {
    auto d = dir.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++d)
        if (d == dir.end() || *d != *r) return false;
    return true;
}

bool lexicallySystemFolder(const fs::path& dir) {
    const fs::path normal = dir.lexically_normal();
    // "/usr/.." normalises to "/", which has no relative part.
    if (normal.relative_path().empty()) return true;  // the root itself
    for (const char* root : {"/proc", "/sys", "/dev", "/etc", "/usr"})
        if (startsWith(normal, root)) return true;
    return false;
}

void say(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}

}  // namespace

std::optional<fs::path> dataDirectoryFor(const char* xdgDataHome, const char* home,
                                         const char* passwordHome) {
    if (absolute(xdgDataHome)) return fs::path(xdgDataHome) / "salon";
    if (absolute(home)) return fs::path(home) / ".local" / "share" / "salon";
    if (absolute(passwordHome)) return fs::path(passwordHome) / ".local" / "share" / "salon";
    return std::nullopt;
}

std::optional<fs::path> defaultDataDirectory() {
    const std::string fromPasswords = passwordHomeFolder();
    return dataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                            fromPasswords.c_str());
}

bool isSystemFolder(const fs::path& dir) {
    std::error_code ec;
    const fs::path whole = fs::absolute(dir, ec);
    if (ec) return false;
    // The spelling is tested first, then the resolved path, which catches a link in the home
    // folder that leads into /etc. Resolving also works when the last parts do not exist yet.
    if (lexicallySystemFolder(whole)) return true;
    // Through links and "..", where it really lies.
    const fs::path real = fs::weakly_canonical(whole, ec);
    return !ec && lexicallySystemFolder(real);
}

bool makeDataDirectory(const fs::path& dir, std::string* error) {
    if (isSystemFolder(dir)) {
        say(error, "it is a system folder");
        return false;
    }
    std::error_code ec;
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        // Parents get the usual permissions; just the last folder is made 0700.
        fs::create_directories(dir.parent_path(), ec);
        ec.clear();  // the folder's own creation below says what is wrong
    }
    // An existing entry is no failure yet: the checks below decide whether it will do.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        say(error, systemReason(errno));
        return false;
    }
    struct stat st {};
    // stat follows links, so a link to a folder is judged by the folder it leads to.
    if (::stat(dir.c_str(), &st) != 0) {
        say(error, systemReason(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        say(error, "it is not a folder");
        return false;
    }
#ifndef __EMSCRIPTEN__
    if (st.st_uid != ::geteuid()) {
        say(error, "it belongs to another user");
        return false;
    }
    if ((st.st_mode & S_IWOTH) != 0) {
        say(error, "other users may write into it");
        return false;
    }
#endif
    return true;
}

}  // namespace eng

/*
 * Opens, reads and replaces files while refusing anything that is not a regular file on the
 * reading and appending paths. Those paths share one opening step that checks the descriptor it
 * obtained, then either wrap it in a stream or read it whole up to a limit. Replacing works
 * differently: the new content goes to a temporary file beside the target and is renamed over it
 * at the end, so a failed write leaves the old file as it was. Failures are reported through the
 * optional error string.
 */
#include "engine/platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

void FileCloser::operator()(std::FILE* f) const noexcept {
    if (f) std::fclose(f);
}

std::string systemReason(int errnoValue) {
    char buffer[256] = {};
    // The GNU strerror_r may return a static string instead of filling the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return ::strerror_r(errnoValue, buffer, sizeof buffer);
#else
    // This form returns a non-zero value when it has no text for the number, so the number itself
    // is shown.
    if (::strerror_r(errnoValue, buffer, sizeof buffer) != 0)
        return std::string("error ").append(std::to_string(errnoValue));
    return buffer;
#endif
}

namespace {

void say(std::string* error, std::string_view what, const fs::path& path, std::string_view why) {
    if (!error) return;
    *error = std::string(what).append(" '").append(path.string()).append("': ").append(why);
}

// A descriptor opened without following a final link and without blocking on a FIFO, kept
// only when it is a regular file; -1 with `error` set otherwise.
int openRegular(const fs::path& path, int flags, std::string_view what, std::string* error,
                bool* missing = nullptr) {
    // O_NOFOLLOW covers the last path component; links in the folders before it are followed. The
    // mode 0600 matters just when `flags` holds O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int e = errno;
        if (missing) *missing = e == ENOENT;
        say(error, what, path, e == ELOOP ? "it is a symbolic link" : systemReason(e));
        return -1;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file used even if the
    // name is changed in between. The zeroed st_mode tells a failed fstat from a file of the wrong
    // kind in the message below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        ::close(fd);
        say(error, what, path,
            S_ISDIR(st.st_mode) ? "it is a folder"
            : st.st_mode != 0   ? "it is not a regular file"
                                : systemReason(e));
        return -1;
    }
    // Reads and writes of the regular file block as usual.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

UniqueFile streamOf(int fd, const char* mode, const fs::path& path, std::string_view what,
                    std::string* error) {
    // openRegular() has already written the reason. From here the descriptor belongs to the
    // stream, or is closed when no stream can be made.
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        say(error, what, path, systemReason(errno));
        ::close(fd);
    }
    return UniqueFile(f);
}

}  // namespace

UniqueFile openRegularFileForReading(const fs::path& path, std::string* error) {
    return streamOf(openRegular(path, O_RDONLY, "cannot read", error), "rb", path, "cannot read",
                    error);
}

std::optional<std::string> readRegularFile(const fs::path& path, std::size_t maxBytes,
                                           std::string* error, bool* missing) {
    // Reset first, so it ends up true just for a file that does not exist and not for other
    // failures.
    if (missing) *missing = false;
    const int fd = openRegular(path, O_RDONLY, "cannot read", error, missing);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            say(error, "cannot read", path, systemReason(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // The limit is held against bytes really read, before they are appended, so a file that
        // grows meanwhile is still bounded. With maxBytes 100, a file of 100 bytes passes and one
        // of 101 is refused.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            say(error, "cannot read", path,
                std::string("it is bigger than ")
                    .append(std::to_string(maxBytes))
                    .append(" bytes"));
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

UniqueFile openRegularFileForAppend(const fs::path& path, std::string* error) {
    // O_APPEND puts each write at the file's current end, and a missing file is created.
    return streamOf(openRegular(path, O_WRONLY | O_APPEND | O_CREAT, "cannot write", error), "ab",
                    path, "cannot write", error);
}

bool replaceFile(const fs::path& path,
                 const std::function<bool(std::FILE*, std::string& error)>& write,
                 std::string* error, ReplaceOptions options) {
    // The temporary file must lie in the target's own folder, because rename cannot cross file
    // systems. For "saves/prefs" the template is "saves/.prefs.XXXXXX".
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string hidden = path.filename().string();
    hidden.insert(0, 1, '.');
    hidden += ".XXXXXX";
    std::string temp = (folder / hidden).string();
    // mkstemp creates the file exclusively: never through a link planted under that name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        say(error, "cannot write", path, systemReason(errno));
        return false;
    }
    auto fail = [&](const std::string& why) {
        say(error, "cannot write", path, why);
        ::unlink(temp.c_str());
        return false;
    };
    // mkstemp makes the file 0600; fchmod sets the wanted mode exactly, without the umask.
    if (::fchmod(fd, static_cast<mode_t>(options.mode)) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(systemReason(e));
    }
    UniqueFile f(::fdopen(fd, "wb"));
    if (!f) {
        const int e = errno;
        ::close(fd);
        return fail(systemReason(e));
    }
    std::string why;
    // The writer's own message is passed on unchanged, so it should name the path itself; an empty
    // one gets a general text.
    if (!write(f.get(), why)) {
        f.reset();
        ::unlink(temp.c_str());
        if (error)
            *error =
                why.empty() ? std::string("cannot write '").append(path.string()).append("'") : why;
        return false;
    }
    // ferror may report an earlier failed write without setting errno; clearing it keeps a stale
    // value out of the message, and EIO stands in when none is set.
    errno = 0;
    if (std::fflush(f.get()) != 0 || std::ferror(f.get()))
        return fail(systemReason(errno ? errno : EIO));
    // Comes after the flush, since fsync covers just what has left the stream's buffer.
    if (options.sync && ::fsync(::fileno(f.get())) != 0) return fail(systemReason(errno));
    // Closing can still report a write error, so it is checked before the rename. release() keeps
    // the stream from being closed twice.
    if (std::fclose(f.release()) != 0) return fail(systemReason(errno));
    // Replaces an existing file in one step: readers find the old content or the new. If `path` is
    // a link, the link itself is replaced, not its target.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(systemReason(errno));
    return true;
}

bool replaceFile(const fs::path& path, std::string_view bytes, std::string* error,
                 ReplaceOptions options) {
    return replaceFile(
        path,
        [&](std::FILE* f, std::string& why) {
            // An empty view may have a null data pointer, so fwrite is skipped. A short count
            // means the write failed.
            if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size())
                return true;
            why = std::string("cannot write '")
                      .append(path.string())
                      .append("': ")
                      .append(systemReason(errno ? errno : EIO));
            return false;
        },
        error, options);
}

}  // namespace eng

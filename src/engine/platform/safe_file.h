// Files in a folder someone else might also write into (the data folder, a screenshot folder):
// opened only when they are regular files, never through a final symbolic link, and replaced
// whole by writing a temporary file beside them and renaming it into place, so a reader, a
// crash or a full disk never leaves half a file under the real name. Every failure comes back
// as a message naming the file and the system's reason ("No space left on device"); nothing
// here throws.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A C stream that closes itself.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept;
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The system's words for an errno value ("No space left on device").
std::string systemReason(int errnoValue);

// Opens an existing regular file for reading. A final symbolic link, a folder, a FIFO or a
// device is refused without blocking; on failure `error` (when given) says why.
UniqueFile openRegularFileForReading(const std::filesystem::path& path,
                                     std::string* error = nullptr);

// Reads a whole regular file (as above) of at most `maxBytes`; a bigger one is refused.
// Nothing when the file cannot be read; a missing file says so in `missing` when given.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* error = nullptr, bool* missing = nullptr);

// Opens a file for appending, creating it (mode 0600) when missing; an existing one must be a
// regular file reached without a final symbolic link.
UniqueFile openRegularFileForAppend(const std::filesystem::path& path,
                                    std::string* error = nullptr);

struct ReplaceOptions {
    unsigned mode = 0644;  // the new file's permissions
    bool sync = true;      // flushed to the disk before it takes the real name
};

// Writes `path` whole: `write` fills a temporary file in the same folder (returning false,
// with its own message in `error`, when it fails), which then replaces `path` in one rename.
// A link at `path` is replaced, never followed. On any failure the temporary file is removed
// and `path` is as it was.
bool replaceFile(const std::filesystem::path& path,
                 const std::function<bool(std::FILE*, std::string& error)>& write,
                 std::string* error = nullptr, ReplaceOptions options = {});
// The same with the bytes given.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* error = nullptr, ReplaceOptions options = {});

}  // namespace eng

// The debug log: plain lines stamped with the game time.
//
// Lines go to stderr (unless muted), to an optional log file, and are kept in memory so
// tests and the bot can read exactly what the game said. Safe to write from any thread.
// The first line the file does not take (a full disk, a closed pipe) is reported once on
// stderr with the system's reason; the file then gets nothing more, and `fileFailed` says so.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
  public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Writes one line. The stamp is the game time in seconds with three decimals.
    void write(std::string_view message);

    // Messages as written, without stamps, in order.
    std::vector<std::string> messages() const;
    // How many messages were written (since the last clear), and those from index `first` on:
    // a watcher reads only what is new.
    std::size_t messageCount() const;
    std::vector<std::string> messagesFrom(std::size_t first) const;
    // Whole lines as they went to the file (stamp, space, message).
    std::vector<std::string> lines() const;
    bool contains(std::string_view message) const;
    void clear();

    void setEchoToStderr(bool on);
    // Where a log file may be. In the data folder it must be a regular file reached without
    // a final symbolic link (created 0600); a file the user names may be anything (a pipe,
    // /dev/stderr).
    enum class FileKind { InDataFolder, Named };
    // Opens (appends to) a log file; returns false, with the reason in `error`, and keeps
    // logging elsewhere on failure.
    bool openFile(const std::string& path, FileKind kind = FileKind::Named,
                  std::string* error = nullptr);
    // Whether a line could not be written to the log file.
    bool fileFailed() const;
    // Where the game time comes from; the world sets it.
    void setClock(std::function<double()> now);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<std::string> lines_;
    std::function<double()> now_;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    bool fileFailed_ = false;
    bool echo_ = false;
};

}  // namespace eng

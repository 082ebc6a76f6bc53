// A file system for SQLite that fails one chosen call, so the preference store can be shown
// what a failing disk does to it.
//
// While a FaultyVfs lives it is SQLite's default file system: every database opened without
// naming one (the store's included) goes through it. Each call is handed to the file system
// that was the default before, and counted by kind; when a fault is armed, the nth call of
// its kind returns the fault's code instead of being made (once, or from then on when the
// fault sticks). Unlocks and closes are never failed: SQLite does not expect them to fail.
// Syncs are counted but not made, and SQLite's waits between its retries return at once,
// unless real ones are asked for (what a crash leaves is shown by copying the files, and a
// sweep of hundreds of plays would otherwise wait on the disk and the clock).
// One FaultyVfs at a time; main thread only.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>

namespace prefs_test {

enum class FileOp : std::uint8_t { Read, Write, Sync, Lock, ShmLock, Truncate, FileSize, Count };

const char* opName(FileOp op);

struct Fault {
    FileOp op = FileOp::Write;
    long nth = 0;  // counted from 1 since the fault was armed; 0: none
    int code = SQLITE_IOERR;
    bool sticks = false;  // every call of the kind from the nth on fails
};

class FaultyVfs {
  public:
    explicit FaultyVfs(bool realWaits = false);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Starts counting afresh; the fault (if any) waits for its call.
    void arm(const Fault& fault);
    void disarm() { arm(Fault{}); }
    // While paused, calls are made and neither counted nor failed (the test's own look at
    // the files); the fault goes on where it was when resumed.
    void pause(bool paused) { paused_ = paused; }
    // Calls of a kind made (or failed) since the last arm().
    long calls(FileOp op) const { return calls_[static_cast<std::size_t>(op)]; }
    // Calls failed since the last arm().
    long failed() const { return failed_; }

    // The io methods' entry: counts the call and says what it returns instead (SQLITE_OK:
    // make the call).
    int intercept(FileOp op);
    sqlite3_vfs* base() const { return base_; }
    bool realWaits() const { return realWaits_; }

  private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
    bool realWaits_ = false;
    std::array<long, static_cast<std::size_t>(FileOp::Count)> calls_{};
    Fault fault_;
    long failed_ = 0;
    bool paused_ = false;
};

}  // namespace prefs_test

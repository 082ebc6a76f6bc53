// The preference store: a persistent map from string keys to int, float or string values.
//
// Reads and writes go to memory at once; what was set during a frame is written to disk in
// one transaction at the end of that frame (EndOfFrame phase), so a frame's changes land
// together or not at all, and what was committed survives a crash or a power cut.
//
// Used from the main thread only. Until open() is called the store lives in memory only
// (tests, headless runs); what is set before open() is written to the file once it opens.
// A missing key, or a key read as another type than it was stored as, reads as the default
// (0, 0.0f or "" unless the caller gives one).
//
// A read, write or lock that fails while the file is opened (a disk error, a full disk, a
// busy file) is tried again twice before the store gives up on the file; a page the disk
// could not read is such a failure, not damage. A commit that fails is retried every frame.
// A damaged file is reported, moved aside with a ".corrupt" suffix (never deleted) and the
// game starts from defaults. A file that is locked by another program, or that this user
// may not read or write, is reported and left exactly as it is: the store then runs in
// memory (keeping what it could read) and never writes to that file; a read-only file, or
// one in a read-only folder, is read as it lies (no lock, no -wal or -shm made beside it).
// A valid database that is not our store (other tables, a preference table of other
// columns) is moved aside like a damaged one. A store of a newer version than this game
// knows (PRAGMA user_version) is read where it can be and left untouched, the store running
// in memory, so going back to an older game never loses progress. The file is never opened
// through a symbolic link.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/system.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class World;

// How the store keeps its values.
enum class PrefsBacking : std::uint8_t {
    Memory,  // open() not called: nothing is written anywhere
    File,    // values are committed to the file every frame
    Locked,  // the file is held by another program: in memory, the file left alone
    Denied,  // the file may not be read or written (permissions): in memory, left alone
    Failed,  // the file could not be used for another reason: in memory, left alone
    Newer,   // the file is of a newer version of the game: read, in memory, left alone
};

class Prefs : public System {
  public:
    using Value = std::variant<int, float, std::string>;

    explicit Prefs(World& world);
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    FramePhase phase() const override { return FramePhase::EndOfFrame; }
    void step(World& world) override;

    // Opens (or creates) dataDir/prefs.sqlite and loads it. Values set before the call are
    // kept and written on top. Returns true when the store now writes to the file.
    bool open(const std::filesystem::path& dataDir);
    // Commits what is pending and closes the file; the store goes on in memory.
    void close();
    // How open() tells whether it may write a file or a folder (default: the system's
    // access check), so a read-only file or folder can be shown where the checks always pass.
    void setWritableCheck(std::function<bool(const std::filesystem::path&)> check);
    PrefsBacking backing() const { return backing_; }
    const std::filesystem::path& filePath() const { return path_; }
    static constexpr const char* kFileName = "prefs.sqlite";

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits now what the frame has set so far (the frame end does this by itself).
    // Returns false when a file is open and the commit failed (it is retried next frame).
    bool save();
    // Every value held now, by key (what was set this frame too).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    // Whether something set is not yet committed.
    bool pending() const { return clearAll_ || !pending_.empty(); }

  private:
    struct Db;
    enum class OpenResult { Ok, Corrupt, Foreign, Newer, Locked, Denied, Failed, IoError };

    const Value* find(std::string_view key) const;
    void set(std::string_view key, Value value);
    OpenResult tryOpen(std::string& why);
    OpenResult tryOpenAgain(std::string& why);  // tryOpen, again while the failure may pass
    bool commit();
    void moveAside(const char* what);
    void report(const std::string& line);

    World& world_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
    bool clearAll_ = false;
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    PrefsBacking backing_ = PrefsBacking::Memory;
    bool commitFailing_ = false;  // a failing commit is reported once until it succeeds
    std::function<bool(const std::filesystem::path&)> writable_;
};

// Short form of world.system<Prefs>().
Prefs& prefs(World& world);

}  // namespace eng

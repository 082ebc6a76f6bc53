#include "engine/prefs/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/world.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct ConnDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Conn = std::unique_ptr<sqlite3, ConnDeleter>;

bool isCorrupt(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isLocked(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failing disk or a full one: what may be gone when the call is made again.
bool isIoError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL;
}

// Whether the integrity check's report says a page could not be read for an I/O error ("Page
// 2: unable to get the page. error code=266"), rather than that what was read is damaged.
bool failedToRead(std::string_view report) {
    constexpr std::string_view kCode = "error code=";
    for (std::size_t at = report.find(kCode); at != std::string_view::npos;
         at = report.find(kCode, at + 1)) {
        int code = 0;
        const char* first = report.data() + at + kCode.size();
        const auto [end, ec] = std::from_chars(first, report.data() + report.size(), code);
        if (ec == std::errc() && end != first && isIoError(code)) return true;
    }
    return false;
}

bool isDenied(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_AUTH;
}

std::string describe(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && s != msg) (s += ": ") += msg;
    }
    return s;
}

}  // namespace

struct Prefs::Db {
    Conn conn;
    Stmt begin, commit, rollback, upsert, erase, eraseAll;

    sqlite3* get() const { return conn.get(); }

    // Runs a statement to its end; returns the first failing code or SQLITE_OK.
    static int run(sqlite3_stmt* s) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int prepare(const char* sql, Stmt& out) const {
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v2(conn.get(), sql, -1, &s, nullptr);
        out.reset(s);
        return rc;
    }

    int exec(const char* sql) const {
        Stmt s;
        if (const int rc = prepare(sql, s); rc != SQLITE_OK) return rc;
        return run(s.get());
    }
};

Prefs::Prefs(World& world) : world_(world) {}

Prefs::~Prefs() {
    close();
}

Prefs& prefs(World& world) {
    return world.system<Prefs>();
}

void Prefs::step(World&) {
    commit();
}

// --- reading and writing in memory

const Prefs::Value* Prefs::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int Prefs::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    const Value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

bool Prefs::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void Prefs::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    auto p = pending_.find(key);
    // The value it holds, committed already (nothing of the key waits): nothing to write.
    // (A game sets its settings again as it starts: that costs no disk sync.)
    if (it != values_.end() && p == pending_.end() && !clearAll_ && it->second == value) return;
    if (it == values_.end())
        it = values_.emplace(std::string(key), value).first;
    else
        it->second = value;
    if (p == pending_.end())
        pending_.emplace(std::string(key), std::move(value));
    else
        p->second = std::move(value);
}

void Prefs::setInt(std::string_view key, int value) {
    set(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    set(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), std::nullopt);
    else
        p->second.reset();
}

void Prefs::deleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

// --- the file

void Prefs::report(const std::string& line) {
    world_.log().write("Preferences: " + line);
}

bool Prefs::open(const fs::path& dataDir) {
    close();
    path_ = dataDir / kFileName;
    std::string why;
    OpenResult r = tryOpenAgain(why);
    if (r == OpenResult::Corrupt || r == OpenResult::Foreign) {
        db_.reset();
        report(
            path_.string() +
            (r == OpenResult::Corrupt ? " is damaged (" : " is not the game's preference store (") +
            why + ")");
        moveAside(r == OpenResult::Corrupt ? "the damaged file" : "the file");
        // Whatever was loaded before the damage showed is dropped: the game starts from
        // defaults, with only what was set before open() on top.
        values_.clear();
        for (const auto& [key, value] : pending_)
            if (value) values_.emplace(key, *value);
        why.clear();
        r = tryOpenAgain(why);
        if (r == OpenResult::Corrupt || r == OpenResult::Foreign) r = OpenResult::Failed;
    }
    switch (r) {
        case OpenResult::Ok:
            backing_ = PrefsBacking::File;
            return true;
        case OpenResult::Locked:
            backing_ = PrefsBacking::Locked;
            report(path_.string() + " is locked by another program (" + why +
                   "); keeping preferences in memory and leaving the file as it is");
            break;
        case OpenResult::Newer:
            backing_ = PrefsBacking::Newer;
            report(path_.string() + " was written by a newer version of the game (" + why +
                   "); reading what it holds, keeping preferences in memory and leaving the "
                   "file as it is");
            break;
        case OpenResult::Denied:
            backing_ = PrefsBacking::Denied;
            report(path_.string() + " may not be used (" + why +
                   "); keeping preferences in memory and leaving the file as it is");
            break;
        case OpenResult::Failed:
        case OpenResult::IoError:
        case OpenResult::Corrupt:
        case OpenResult::Foreign:
            backing_ = PrefsBacking::Failed;
            report(path_.string() + " could not be opened (" + why +
                   "); keeping preferences in memory");
            break;
    }
    db_.reset();
    return false;
}

namespace {

// The schema version this game writes (PRAGMA user_version); 0 is a file from before
// versions were recorded, whose table is the same.
constexpr int kSchemaVersion = 1;

// The columns of our table as PRAGMA table_info gives them: name, declared type, not null,
// primary key.
struct Column {
    std::string name, type;
    int notNull = 0, primaryKey = 0;
    bool operator==(const Column&) const = default;
};
const std::vector<Column> kOurColumns = {
    {"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 0, 0}};

// A path as an SQLite file URI (its '%', '?' and '#' escaped).
std::string fileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(c));
            uri += esc;
        } else {
            uri += c;
        }
    }
    return uri.append("?").append(query);
}

}  // namespace

void Prefs::setWritableCheck(std::function<bool(const fs::path&)> check) {
    writable_ = std::move(check);
}

Prefs::OpenResult Prefs::tryOpen(std::string& why) {
    const fs::path dir = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
    const auto writable = [&](const fs::path& p) {
        return writable_ ? writable_(p) : ::access(p.c_str(), W_OK) == 0;
    };
    struct stat st {};
    const bool exists = ::lstat(path_.c_str(), &st) == 0;
    bool readOnly = false;
    if (exists) {
        // Never through a link, nor into a FIFO or a device, someone else put there.
        if (S_ISLNK(st.st_mode)) {
            why = "it is a symbolic link";
            return OpenResult::Failed;
        }
        if (!S_ISREG(st.st_mode)) {
            why = "it is not a regular file";
            return OpenResult::Failed;
        }
        if (::access(path_.c_str(), R_OK) != 0) {
            why = "no permission to read it";
            return OpenResult::Denied;
        }
        if (!writable(path_) || !writable(dir)) {
            why = !writable(path_) ? "the file is read-only" : "its folder is read-only";
            readOnly = true;
        }
    } else {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            why = "the folder " + dir.string() + " does not exist";
            return OpenResult::Failed;
        }
        if (!writable(dir)) {
            why = "no permission to create it";
            return OpenResult::Denied;
        }
    }

    auto db = std::make_unique<Db>();
    sqlite3* raw = nullptr;
    // A file we may not write is read as it lies (immutable): no lock, no journal, no -wal
    // or -shm beside it.
    const std::string target = readOnly ? fileUri(path_, "immutable=1") : path_.string();
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    db->conn.reset(raw);
    auto fail = [&](int code) {
        why = describe(db->get(), code);
        if (isCorrupt(code)) return OpenResult::Corrupt;
        if (isLocked(code)) return OpenResult::Locked;
        if (isDenied(code)) return OpenResult::Denied;
        if (isIoError(code)) return OpenResult::IoError;
        return OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 50);

    // Checked before anything is written, so a damaged file is moved aside as it was.
    {
        Stmt check;
        // (The whole check: a file damaged only where the quick one does not look opens, and
        // then every commit fails as "malformed", so nothing set would ever be kept.)
        if ((rc = db->prepare("PRAGMA integrity_check", check)) != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!text || std::string_view(text) != "ok") {
            why = std::string("integrity check: ") + (text ? text : "no answer");
            // A page the disk failed to read is not damage: the file is kept, and tried again.
            return text && failedToRead(text) ? OpenResult::IoError : OpenResult::Corrupt;
        }
    }

    // Whose file it is: its version, and what it holds besides our table.
    int version = 0;
    std::vector<Column> columns;
    bool otherObjects = false;
    {
        Stmt q;
        if ((rc = db->prepare("PRAGMA user_version", q)) != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_step(q.get())) != SQLITE_ROW) return fail(rc);
        version = sqlite3_column_int(q.get(), 0);
        if ((rc = db->prepare("PRAGMA table_info(prefs)", q)) != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
            const auto text = [&](int col) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), col));
                return std::string(t ? t : "");
            };
            columns.push_back(
                {text(1), text(2), sqlite3_column_int(q.get(), 3), sqlite3_column_int(q.get(), 5)});
        }
        if (rc != SQLITE_DONE) return fail(rc);
        rc = db->prepare(
            "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' AND NOT "
            "(type = 'table' AND name = 'prefs')",
            q);
        if (rc != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_step(q.get())) != SQLITE_ROW) return fail(rc);
        otherObjects = sqlite3_column_int(q.get(), 0) != 0;
    }
    const bool newer = version > kSchemaVersion;
    const bool empty = columns.empty() && !otherObjects;
    const bool ours = columns == kOurColumns && !otherObjects && version >= 0;
    if (!newer && !empty && !ours) {
        why = columns.empty()          ? "it holds no preference table"
              : columns != kOurColumns ? "its preference table is not ours"
              : otherObjects           ? "it holds tables that are not ours"
                                       : "its version is unknown";
        // (A file we may not write is left as it is, not moved.)
        return readOnly ? OpenResult::Denied : OpenResult::Foreign;
    }
    if (newer) {
        why = std::string("its version is ")
                  .append(std::to_string(version))
                  .append(", this game knows ")
                  .append(std::to_string(kSchemaVersion));
        // Reopened as it lies, so that nothing we do can touch it.
        if (!readOnly) {
            db = std::make_unique<Db>();
            raw = nullptr;
            rc = sqlite3_open_v2(fileUri(path_, "immutable=1").c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            db->conn.reset(raw);
            if (rc != SQLITE_OK) return OpenResult::Newer;
        }
    }
    if (!readOnly && !newer) {
        // Write-ahead log with a sync at every commit: a committed frame survives a crash
        // and a power cut; an interrupted one leaves no trace.
        if ((rc = db->exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = db->exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
        if (empty) {
            rc = db->exec(
                "CREATE TABLE prefs("
                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
            if (rc != SQLITE_OK) return fail(rc);
        }
        if (version < kSchemaVersion) {
            const std::string sql =
                std::string("PRAGMA user_version=").append(std::to_string(kSchemaVersion));
            if ((rc = db->exec(sql.c_str())) != SQLITE_OK) return fail(rc);
        }
    }

    // Load what the file holds; values set before open() win over it.
    std::map<std::string, Value, std::less<>> loaded;
    {
        Stmt select;
        rc = db->prepare("SELECT key, kind, value FROM prefs", select);
        if (rc != SQLITE_OK) {
            // A read-only or newer file without our table holds nothing for us.
            if (newer) return OpenResult::Newer;
            if (readOnly) return OpenResult::Denied;
            why = describe(db->get(), rc);
            if (isLocked(rc)) return OpenResult::Locked;
            // (A disk that failed to read is not a damaged file: it is not moved aside.)
            if (isIoError(rc)) return OpenResult::IoError;
            return OpenResult::Corrupt;
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            switch (sqlite3_column_int(s, 1)) {
                case kInt:
                    loaded.emplace(std::move(key), sqlite3_column_int(s, 2));
                    break;
                case kFloat:
                    loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(s, 2)));
                    break;
                case kString: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                    loaded.emplace(std::move(key),
                                   std::string(t ? t : "", static_cast<std::size_t>(
                                                               sqlite3_column_bytes(s, 2))));
                    break;
                }
                default:
                    report("ignoring key \"" + key + "\" of unknown kind");
                    break;
            }
        }
        if (rc != SQLITE_DONE) {
            if (newer) return OpenResult::Newer;
            return fail(rc);
        }
    }
    if (clearAll_) loaded.clear();
    for (auto& [key, value] : loaded)
        if (!pending_.contains(key)) values_.insert_or_assign(key, std::move(value));

    if (newer) return OpenResult::Newer;
    if (readOnly) return OpenResult::Denied;

    if ((rc = db->prepare("BEGIN IMMEDIATE", db->begin)) != SQLITE_OK ||
        (rc = db->prepare("COMMIT", db->commit)) != SQLITE_OK ||
        (rc = db->prepare("ROLLBACK", db->rollback)) != SQLITE_OK ||
        (rc = db->prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                          db->upsert)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM prefs WHERE key = ?1", db->erase)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM prefs", db->eraseAll)) != SQLITE_OK)
        return fail(rc);
    // From here a busy file is retried on the next frame rather than stalling this one.
    sqlite3_busy_timeout(raw, 0);
    db_ = std::move(db);
    return OpenResult::Ok;
}

Prefs::OpenResult Prefs::tryOpenAgain(std::string& why) {
    // A read, write or lock that failed once (a disk hiccup, a full disk freed, a backup
    // holding the file for a moment) is tried again before the run gives up on the file:
    // a run in memory loses everything the player does in it.
    constexpr int kAttempts = 3;
    OpenResult r = tryOpen(why);
    std::string first = why;
    for (int attempt = 2;
         attempt <= kAttempts && (r == OpenResult::IoError || r == OpenResult::Locked); ++attempt) {
        why.clear();
        r = tryOpen(why);
        if (r == OpenResult::Ok)
            report(path_.string() + " opened at attempt " + std::to_string(attempt) + " (" + first +
                   ")");
    }
    return r;
}

void Prefs::moveAside(const char* what) {
    std::error_code ec;
    fs::path target = path_;
    target += ".corrupt";
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = path_;
        target += ".corrupt." + std::to_string(n);
    }
    fs::rename(path_, target, ec);
    if (ec) {
        report("could not move " + path_.string() + " aside: " + ec.message());
        return;
    }
    // The database's companion files go with it, so the fresh file never replays them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = path_, to = target;
        from += suffix;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    report(std::string("moved ")
               .append(what)
               .append(" to ")
               .append(target.string())
               .append("; starting with defaults"));
}

bool Prefs::commit() {
    if (!pending()) return true;
    if (!db_) {
        // Before open() the changes wait for the file; a file we may not use gets nothing.
        if (backing_ == PrefsBacking::Memory) return true;
        pending_.clear();
        clearAll_ = false;
        return true;
    }
    sqlite3* raw = db_->get();
    int rc = Db::run(db_->begin.get());
    auto bindKey = [](sqlite3_stmt* s, const std::string& key) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    };
    if (rc == SQLITE_OK && clearAll_) rc = Db::run(db_->eraseAll.get());
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* s = value ? db_->upsert.get() : db_->erase.get();
        bindKey(s, key);
        if (value) {
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(s, 2, kFloat);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& str = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, kString);
                sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
        }
        rc = Db::run(s);
        sqlite3_clear_bindings(s);
    }
    if (rc == SQLITE_OK) rc = Db::run(db_->commit.get());
    if (rc != SQLITE_OK) {
        const std::string why = describe(raw, rc);
        if (!sqlite3_get_autocommit(raw)) Db::run(db_->rollback.get());
        if (!commitFailing_)
            report("could not save to " + path_.string() + " (" + why + "); retrying every frame");
        commitFailing_ = true;
        return false;
    }
    if (commitFailing_) report("saving to " + path_.string() + " works again");
    commitFailing_ = false;
    pending_.clear();
    clearAll_ = false;
    return true;
}

bool Prefs::save() {
    return commit();
}

void Prefs::close() {
    if (db_) {
        if (!commit())
            report("closing " + path_.string() + " with changes that could not be saved");
        db_.reset();
    }
    backing_ = PrefsBacking::Memory;
}

}  // namespace eng

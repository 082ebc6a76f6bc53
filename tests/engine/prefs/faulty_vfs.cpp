/*
 * SQLite's calls pass through two tables of functions here, one for the file system and one for
 * each open file, and both forward to the file system that was the default when the object was
 * built. An open lays a wrapper header in front of the real file's own storage, and the file
 * functions find the real file and the owning object through that header. The calls that can be
 * failed first ask the owner's counter, and a nonzero answer is returned without touching the real
 * file. The object must outlive every connection opened through it, because open files and
 * SQLite's list of file systems point back into it.
 */
#include "faulty_vfs.h"

#include <algorithm>

namespace prefs_test {

namespace {

// What the store opens: our header, then the file of the file system underneath.
struct FaultyFile {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and self() casts that
    // same address back to the whole header.
    sqlite3_file base;
    FaultyVfs* owner;
    // Points into the same allocation, just past this header, so it is never freed on its own.
    sqlite3_file* real;
};

FaultyFile* self(sqlite3_file* f) {
    return reinterpret_cast<FaultyFile*>(f);
}
const sqlite3_io_methods& realMethods(sqlite3_file* f) {
    return *self(f)->real->pMethods;
}
int intercept(sqlite3_file* f, FileOp op) {
    return self(f)->owner->intercept(op);
}

// Clearing pMethods marks the wrapper as closed; SQLite takes a null table to mean there is no
// open file to close.
int xClose(sqlite3_file* f) {
    const int rc = realMethods(f).xClose(self(f)->real);
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (const int rc = intercept(f, FileOp::Read)) return rc;
    return realMethods(f).xRead(self(f)->real, buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (const int rc = intercept(f, FileOp::Write)) return rc;
    return realMethods(f).xWrite(self(f)->real, buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = intercept(f, FileOp::Truncate)) return rc;
    return realMethods(f).xTruncate(self(f)->real, size);
}
int xSync(sqlite3_file* f, int flags) {
    if (const int rc = intercept(f, FileOp::Sync)) return rc;
    // The counter is asked first, so a sync can be counted and failed even when no real one would
    // follow.
    return self(f)->owner->realWaits() ? realMethods(f).xSync(self(f)->real, flags) : SQLITE_OK;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (const int rc = intercept(f, FileOp::FileSize)) return rc;
    return realMethods(f).xFileSize(self(f)->real, size);
}
int xLock(sqlite3_file* f, int level) {
    if (const int rc = intercept(f, FileOp::Lock)) return rc;
    return realMethods(f).xLock(self(f)->real, level);
}
int xUnlock(sqlite3_file* f, int level) {
    return realMethods(f).xUnlock(self(f)->real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return realMethods(f).xCheckReservedLock(self(f)->real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return realMethods(f).xFileControl(self(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return realMethods(f).xSectorSize(self(f)->real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return realMethods(f).xDeviceCharacteristics(self(f)->real);
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realMethods(f).xShmMap(self(f)->real, region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // The same entry point takes and releases these locks, told apart by the flags; a release
    // skips the counter and goes straight through.
    if (flags & SQLITE_SHM_LOCK)
        if (const int rc = intercept(f, FileOp::ShmLock)) return rc;
    return realMethods(f).xShmLock(self(f)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    realMethods(f).xShmBarrier(self(f)->real);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realMethods(f).xShmUnmap(self(f)->real, deleteFlag);
}

// Version 2: the shared memory of the write-ahead log, no memory-mapped reads.
const sqlite3_io_methods kMethods = {
    2,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    nullptr,
    nullptr,
};

FaultyVfs* owner(sqlite3_vfs* vfs) {
    return static_cast<FaultyVfs*>(vfs->pAppData);
}

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = self(file);
    f->base.pMethods = nullptr;
    f->owner = owner(vfs);
    // SQLite allocates szOsFile bytes for each file, which the constructor sets to this header
    // plus the real file's size, so the real file starts right after the header.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    sqlite3_vfs* base = f->owner->base();
    const int rc = base->xOpen(base, name, f->real, flags, outFlags);
    // An open can fail and still set the methods, and SQLite then calls xClose. Installing the
    // wrapper's table in that case too lets the close reach the real file.
    if (f->real->pMethods) {
        if (f->real->pMethods->iVersion >= 2)
            f->base.pMethods = &kMethods;
        else
            f->real->pMethods->xClose(f->real);  // (never: the system's file system has them)
    }
    // The underlying result stands unless it was success with no table installed, as after the
    // close above; that becomes SQLITE_CANTOPEN, so SQLite never gets a success without methods.
    return f->base.pMethods || rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xDelete(base, name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xAccess(base, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xFullPathname(base, name, n, out);
}
int vfsRandomness(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xRandomness(base, n, out);
}
int vfsSleep(sqlite3_vfs* vfs, int us) {
    // Claims the full time was slept.
    if (!owner(vfs)->realWaits()) return us;
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xSleep(base, us);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xCurrentTime(base, out);
}
int vfsGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xGetLastError ? base->xGetLastError(base, n, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    sqlite3_vfs* base = owner(vfs)->base();
    return base->xCurrentTimeInt64(base, out);
}

}  // namespace

const char* opName(FileOp op) {
    switch (op) {
        case FileOp::Read:
            return "read";
        case FileOp::Write:
            return "write";
        case FileOp::Sync:
            return "sync";
        case FileOp::Lock:
            return "lock";
        case FileOp::ShmLock:
            return "log lock";
        case FileOp::Truncate:
            return "truncate";
        case FileOp::FileSize:
            return "file size";
        case FileOp::Count:
            break;
    }
    return "?";
}

// The default is looked up before this object registers itself; afterwards the lookup would return
// this object, and its calls would forward to themselves.
FaultyVfs::FaultyVfs(bool realWaits) : base_(sqlite3_vfs_find(nullptr)), realWaits_(realWaits) {
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(FaultyFile)) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = "salon-faulty";
    vfs_.pAppData = this;
    vfs_.xOpen = vfsOpen;
    vfs_.xDelete = vfsDelete;
    vfs_.xAccess = vfsAccess;
    vfs_.xFullPathname = vfsFullPathname;
    vfs_.xDlOpen = base_->xDlOpen;
    vfs_.xDlError = base_->xDlError;
    vfs_.xDlSym = base_->xDlSym;
    vfs_.xDlClose = base_->xDlClose;
    vfs_.xRandomness = vfsRandomness;
    vfs_.xSleep = vfsSleep;
    vfs_.xCurrentTime = vfsCurrentTime;
    vfs_.xGetLastError = vfsGetLastError;
    vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 1);
}

// Registering the old file system again makes it the default explicitly, since unregistering the
// default leaves the choice of the next one to SQLite.
FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
}

// Also ends a pause and clears both counts, so calls() and failed() have to be read before arming
// or disarming again.
void FaultyVfs::arm(const Fault& fault) {
    fault_ = fault;
    calls_.fill(0);
    failed_ = 0;
    paused_ = false;
}

int FaultyVfs::intercept(FileOp op) {
    if (paused_) return SQLITE_OK;
    // Counted even with no fault armed, which lets a test measure a clean run and then fail each
    // call in turn.
    const long n = ++calls_[static_cast<std::size_t>(op)];
    if (fault_.nth <= 0 || op != fault_.op) return SQLITE_OK;
    // With nth = 3, calls 1 and 2 pass and call 3 fails; call 4 passes again unless the fault
    // sticks, in which case it and later ones fail too.
    if (n == fault_.nth || (fault_.sticks && n > fault_.nth)) {
        ++failed_;
        return fault_.code;
    }
    return SQLITE_OK;
}

}  // namespace prefs_test

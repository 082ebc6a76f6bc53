/*
 * Keeps photos as PNG files in album folders under one root, and lists and loads them again. A
 * save checks both names, encodes in memory, then works through one open descriptor of the album
 * folder: write a temporary file, sync it, close it, move it to the first free name. The listing
 * passes over names with a leading dot, so a file still being written stays out of it. Injected
 * errors replace the real call at their step and take the same failure path.
 */
#include "services/gallery/file_gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "services/gallery/photo_loader.h"
#include "services/gallery/photo_names.h"

namespace fs = std::filesystem;

namespace services {
namespace {

// Owns one descriptor and closes it on each return path; copying is barred because two owners
// would close the same number twice.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

std::string reason(int err) {
    return std::strerror(err);
}

SavedPhoto failed(std::string why) {
    SavedPhoto s;
    s.error = std::move(why);
    return s;
}

// Writes all of `bytes`, then makes them durable; 0 or the error number.
int writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    // A write may take only part: if 4 of 10 bytes go through, the next call starts at offset 4
    // with 6 left.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // No progress without an error would loop for ever, so it counts as an I/O error.
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    // The sync comes before the move, so a photo's name is not given to data still waiting in
    // memory.
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Moves `from` to `to` in `dir` unless `to` exists: 0, EEXIST, or another error number.
int moveWithoutReplacing(int dir, const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
    // A browser page's file system is its own and the page has one thread: nothing can take
    // the name between the look and the move.
    struct stat st {};
    // Looks at the link itself, so even a dangling link counts as a taken name.
    if (::fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
#else
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    // These three can mean that the flag or the call is not supported; anything else, EEXIST
    // included, is the answer.
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
    // A file system without the flag: a hard link never replaces either.
    if (::linkat(dir, from, dir, to, 0) != 0) return errno;
    ::unlinkat(dir, from, 0);
    return 0;
#endif
}

}  // namespace

void FileGallery::injectError(GalleryStep step, int err) {
    if (err == 0)
        faults_.erase(step);
    else
        faults_[step] = err;
}

int FileGallery::injected(GalleryStep step) const {
    auto it = faults_.find(step);
    return it == faults_.end() ? 0 : it->second;
}

SavedPhoto FileGallery::save(const eng::RgbImage& image, std::string_view album,
                             std::string_view fileName) {
    if (auto why = unsafeNamePart(album, false); !why.empty())
        return failed("the album name " + why);
    if (auto why = unsafeNamePart(fileName, false); !why.empty())
        return failed("the file name " + why);
    std::vector<std::uint8_t> png;
    std::string why;
    // Encoded before the disk is touched: a picture that cannot be encoded leaves neither folder
    // nor file behind.
    if (!encodeRgbPng(image, png, why)) return failed(why);

    const fs::path dir = root_ / fs::path(std::string(album));
    std::error_code ec;
    if (int err = injected(GalleryStep::MakeAlbum))
        return failed("cannot make the album folder " + dir.string() + ": " + reason(err));
    fs::create_directories(dir, ec);
    if (ec) return failed("cannot make the album folder " + dir.string() + ": " + ec.message());
    // A link in the album's place is refused. Later calls name files relative to this descriptor,
    // so they stay in the folder opened here.
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (d.fd < 0)
        return failed("cannot open the album folder " + dir.string() + ": " + reason(errno));

    // The temporary file, hidden, unique to this process and save.
    std::string temp;
    Fd out;
    // Only a taken temporary name is worth another try, with a new serial; other errors end the
    // loop.
    for (int tries = 0; tries < 100 && out.fd < 0; ++tries) {
        char tail[48];
        std::snprintf(tail, sizeof tail, ".%ld.%u.part", static_cast<long>(::getpid()), ++serial_);
        // For "Salon.png", process 4321 and serial 1 this gives ".Salon.png.4321.1.part".
        temp = std::string(".").append(fileName).append(tail);
        out.fd = ::openat(d.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          0644);
        if (out.fd < 0 && errno != EEXIST) break;
    }
    if (out.fd < 0) return failed("cannot write into " + dir.string() + ": " + reason(errno));
    int err = injected(GalleryStep::WriteFile);
    if (err == 0) err = writeAll(out.fd, png);
    // Close can report a write error late, so its result counts; release() keeps the destructor
    // from closing the number a second time.
    if (err == 0 && ::close(out.release()) != 0) err = errno;
    if (err != 0) {
        ::unlinkat(d.fd, temp.c_str(), 0);
        return failed("cannot write " + (dir / std::string(fileName)).string() + ": " +
                      reason(err));
    }
    // n = 1 is the plain name. Only EEXIST goes on to the next number, and after 10000 taken names
    // the save fails.
    for (int n = 1; n <= 10000; ++n) {
        const std::string name = numberedName(fileName, n);
        err = injected(GalleryStep::MoveIntoPlace);
        if (err == 0) err = moveWithoutReplacing(d.fd, temp.c_str(), name.c_str());
        if (err == EEXIST) continue;
        if (err != 0) break;
        ::fsync(d.fd);
        SavedPhoto s;
        s.ok = true;
        s.path = (dir / name).string();
        return s;
    }
    ::unlinkat(d.fd, temp.c_str(), 0);
    return failed("cannot name the photo in " + dir.string() + ": " +
                  reason(err == 0 ? EEXIST : err));
}

std::vector<std::string> FileGallery::photos(std::string_view album) const {
    if (!unsafeNamePart(album, false).empty()) return {};
    struct Entry {
        fs::file_time_type when;
        std::string path;
    };
    std::vector<Entry> found;
    std::error_code ec;
    const fs::path dir = root_ / fs::path(std::string(album));
    // A missing folder sets `ec` and gives an empty list; an error midway ends the walk with what
    // was found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test comes before the subtraction, which would wrap for names under four
        // characters.
        if (name.empty() || name.front() == '.' || name.size() < 5 ||
            name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        std::error_code e2;
        // is_regular_file follows links, so links need a test of their own.
        if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        const auto when = it->last_write_time(e2);
        if (e2) continue;
        found.push_back({when, it->path().string()});
    }
    // Equal times fall back to the path, descending: "S_2.png" comes before "S.png", since '_'
    // sorts after '.'.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.when != b.when) return a.when > b.when;
        return a.path > b.path;
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (auto& e : found) out.push_back(std::move(e.path));
    return out;
}

bool FileGallery::load(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
                       std::string& error) const {
    return loadPhotoFile(path, limits, out, error);
}

}  // namespace services

#include "services/gallery/photo_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace services {
namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool loadPhotoFile(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
                   std::string& error) {
    // Non-blocking, so a pipe or device under that name cannot hang the game.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (f.fd < 0) {
        error = std::string("cannot open it: ").append(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (st.st_size <= 0) {
        error = "the file is empty";
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxPhotoFileBytes) {
        error = "the file is too large";
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read it: ").append(std::strerror(errno));
            return false;
        }
        if (n == 0) break;  // it shrank while being read: decoding says it is truncated
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return decodePng(bytes, limits, out, error);
}

}  // namespace services

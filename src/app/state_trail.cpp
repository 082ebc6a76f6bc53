/*
 * Keeps one text file open over a run: open() once, after() for each frame, then close(). A line
 * that fails sets failed_, which stops further lines and is reported only by close().
 */
#include "app/state_trail.h"

#include <cerrno>
#include <cinttypes>
#include <ostream>

#include "engine/core/printable.h"
#include "engine/debug/state_hash.h"
#include "engine/platform/safe_file.h"

namespace frontend {

StateTrail::~StateTrail() {
    if (file_) std::fclose(file_);
}

bool StateTrail::open(const std::string& path, std::ostream& err) {
    if (path.empty()) return true;
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    if (file_) return true;
    err << "salon: cannot write the state hashes to " << eng::printable(path) << ": "
        << eng::systemReason(errno) << "\n";
    return false;
}

void StateTrail::after(eng::World& world, long frame) {
    if (!file_ || failed_) return;
    if (std::fprintf(file_, "%ld %016" PRIx64 "\n", frame, eng::stateHash(world)) < 0)
        failed_ = true;
}

bool StateTrail::close(std::ostream& err) {
    if (!file_) return true;
    errno = 0;
    // Buffered lines may reach the file only here, so closing can fail though every fprintf
    // succeeded.
    const bool closed = std::fclose(file_) == 0;
    // Cleared even after a failed close, since the destructor must not close the same FILE twice.
    file_ = nullptr;
    if (closed && !failed_) return true;
    err << "salon: cannot write the state hashes to " << eng::printable(path_);
    if (errno != 0) err << ": " << eng::systemReason(errno);
    err << "\n";
    return false;
}

}  // namespace frontend

/*
 * Stamps each message, keeps it in memory and copies it to stderr and a file when those are on.
 * One mutex covers the message lists, the file and the flags, so messages(), lines() and the file
 * keep the same order across threads. Readers get copies, since another thread may grow the lists
 * at any moment.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cstdlib>

#include "engine/platform/safe_file.h"

namespace eng {

Log::Log() {
    // Off unless the variable exists; its value is not looked at, so even 0 turns the echo on.
    echo_ = std::getenv("SALON_LOG_STDERR") != nullptr;
}

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::write(std::string_view message) {
    const double t = now_ ? now_() : 0.0;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", t);
    std::string line = stamp;
    line.append(message);
    std::lock_guard lock(mutex_);
    messages_.emplace_back(message);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (file_ && !fileFailed_) {
        // Cleared so a stale error is not reported as the cause; EIO is used if the failed call
        // sets none. Flushing each line exposes a full disk here rather than later.
        errno = 0;
        if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) {
            fileFailed_ = true;
            const std::string why = systemReason(errno ? errno : EIO);
            std::fprintf(stderr, "salon: cannot write the log file '%s': %s\n", filePath_.c_str(),
                         why.c_str());
        }
    }
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::size_t Log::messageCount() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

std::vector<std::string> Log::messagesFrom(std::size_t first) const {
    std::lock_guard lock(mutex_);
    // An index kept from before clear() can lie past the end and yields nothing.
    if (first >= messages_.size()) return {};
    return {messages_.begin() + static_cast<std::ptrdiff_t>(first), messages_.end()};
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::contains(std::string_view message) const {
    std::lock_guard lock(mutex_);
    for (const auto& m : messages_)
        if (m == message) return true;
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
    lines_.clear();
}

void Log::setEchoToStderr(bool on) {
    std::lock_guard lock(mutex_);
    echo_ = on;
}

bool Log::openFile(const std::string& path, FileKind kind, std::string* error) {
    std::FILE* f = nullptr;
    if (kind == FileKind::InDataFolder) {
        f = openRegularFileForAppend(path, error).release();
    } else {
        f = std::fopen(path.c_str(), "a");
        if (!f && error)
            *error = std::string("cannot write '")
                         .append(path)
                         .append("': ")
                         .append(systemReason(errno));
    }
    std::lock_guard lock(mutex_);
    if (!f) return false;
    // The old file is closed only once the new one is open, so a failed call leaves logging as it
    // was. Clearing the flag lets writing resume after an earlier failure.
    if (file_) std::fclose(file_);
    file_ = f;
    filePath_ = path;
    fileFailed_ = false;
    return true;
}

bool Log::fileFailed() const {
    std::lock_guard lock(mutex_);
    return fileFailed_;
}

void Log::setClock(std::function<double()> now) {
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
}

}  // namespace eng

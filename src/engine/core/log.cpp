#include "engine/core/log.h"

#include <cstdlib>

namespace eng {

Log::Log() {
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
    if (file_) {
        std::fprintf(file_, "%s\n", line.c_str());
        std::fflush(file_);
    }
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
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

bool Log::openFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    std::lock_guard lock(mutex_);
    if (!f) return false;
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

void Log::setClock(std::function<double()> now) {
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
}

}  // namespace eng

/*
 * Passes pictures from the calling thread to one worker through a short queue, and passes failures
 * back as text. jobs_, busy_, stop_ and failures_ are shared under mutex_, and changed_ wakes both
 * sides. failed_ and the output streams are left to the calling thread, which is why the worker
 * only records a failure.
 */
#include "app/shot_writer.h"

#include <ostream>
#include <system_error>

#include "app/screenshot.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/threads.h"

namespace frontend {

ShotWriter::ShotWriter(eng::Log& log, std::ostream& err) : log_(log), err_(err) {
    // Where no thread can be had, every picture is written as it is given.
    if constexpr (!eng::kWorkerThreads) return;
    try {
        // If this throws, worker_ stays unjoinable, which is how write() knows to do the work
        // itself.
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
    }
}

ShotWriter::~ShotWriter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // work() returns only once the queue is empty, so the join also waits for queued pictures.
    // After it failures_ has no other user and needs no lock.
    if (worker_.joinable()) worker_.join();
    for (const std::string& why : failures_) log_.write("screenshot: " + why);
}

bool ShotWriter::write(Image image, const std::string& path) {
    if (!worker_.joinable()) {
        std::string why;
        if (!writePngFile(path, image, why)) {
            failed_ = true;
            say({eng::printable(why)});
        }
        return !failed_;
    }
    {
        std::unique_lock lock(mutex_);
        // The picture being written has already left jobs_, so with a limit of 3 up to four can be
        // held at once.
        changed_.wait(lock, [this] { return jobs_.size() < kMaxWaiting; });
        jobs_.push_back({std::move(image), path});
    }
    changed_.notify_all();
    return poll();
}

bool ShotWriter::poll() {
    std::vector<std::string> now;
    {
        const std::lock_guard lock(mutex_);
        now.swap(failures_);
    }
    say(now);
    return !failed_;
}

bool ShotWriter::finish() {
    {
        std::unique_lock lock(mutex_);
        // The last job leaves the queue before its file is written, so an empty queue alone does
        // not mean done.
        changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    return poll();
}

void ShotWriter::say(const std::vector<std::string>& failures) {
    for (const std::string& why : failures) {
        failed_ = true;
        err_ << "salon: " << why << "\n";
        log_.write("screenshot: " + why);
    }
}

void ShotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopped, with nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        changed_.notify_all();  // room for one more
        std::string why;
        const bool ok = writePngFile(job.path, job.image, why);
        lock.lock();
        busy_ = false;
        if (!ok) failures_.push_back(eng::printable(why));
        changed_.notify_all();
    }
}

}  // namespace frontend

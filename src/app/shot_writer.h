// Writes a run's screenshots (--shots, --screenshot) on a worker thread, so that the frame
// that takes one waits only for its pixels to be read, not for the PNG to be compressed.
// Pictures are written in the order given, each whole under its name (writePngFile). A
// failure is said on the main thread: by poll() during the run and by finish() at its end,
// which waits for every write, so the run's exit status tells whether all were written.
// Where no thread can be had, each picture is written as it is given. At most a few
// pictures wait at once: giving one more waits for the oldest to be written.
#pragma once

#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/image.h"

namespace eng {
class Log;
}

namespace frontend {

class ShotWriter {
  public:
    ShotWriter(eng::Log& log, std::ostream& err);
    ~ShotWriter();  // waits for the writes (their failures are then only in the log)
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;

    // Queues the picture for `path`; false once any write has failed (said on `err`, logged).
    bool write(Image image, const std::string& path);
    // Says the failures of the writes done since the last call; false once any has failed.
    bool poll();
    // Waits for every write; false when any failed (each said once on `err` and in the log).
    bool finish();

    static constexpr std::size_t kMaxWaiting = 3;

  private:
    struct Job {
        Image image;
        std::string path;
    };
    void work();
    void say(const std::vector<std::string>& failures);

    eng::Log& log_;
    std::ostream& err_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false;  // the worker holds a job
    bool stop_ = false;
    std::vector<std::string> failures_;  // not yet said
    bool failed_ = false;
    std::thread worker_;
};

}  // namespace frontend

/*
 * Keeps logged events in memory, appends the unwritten ones to a file, and runs a dependency check
 * whose answer waits for a set game time. logEvent only adds to the list; step, setFile and the
 * destructor call flush, which writes from index written_ to the end. checkDependencies stores a
 * future, a due time, an owner and a callback, and step consumes them.
 */
#include "services/analytics_service.h"

#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/core/world.h"

namespace services {

AnalyticsService::~AnalyticsService() {
    if (check_.valid()) check_.wait();
    flush();
}

void AnalyticsService::setFile(std::filesystem::path file) {
    // Events still waiting belong to the old file, so they are written before file_ changes.
    flush();
    out_.reset();
    file_ = std::move(file);
    openFailed_ = false;
    written_ = events_.size();  // what was logged before goes to no file
}

void AnalyticsService::logEvent(std::string_view name) {
    events_.push_back({world_.time().time(), std::string(name)});
}

std::string AnalyticsService::jsonLine(const AnalyticsEvent& e) {
    char time[32];
    // Three decimals: an event "start" at 1.5 s gives {"time":1.500,"event":"start"}. dump() adds
    // the quotes and escapes the name.
    std::snprintf(time, sizeof time, "%.3f", e.time);
    return std::string("{\"time\":").append(time) + ",\"event\":" + nlohmann::json(e.name).dump() +
           "}";
}

void AnalyticsService::flush() {
    // After a failed open or write nothing more is tried until setFile clears openFailed_.
    if (written_ == events_.size() || file_.empty() || openFailed_) return;
    if (!out_) {
        std::string error;
        out_ = eng::openRegularFileForAppend(file_, &error);
        if (!out_) {
            openFailed_ = true;
            world_.log().write("analytics: " + error + "; events are kept but not written");
            return;
        }
    }
    std::string lines;
    for (; written_ < events_.size(); ++written_) lines += jsonLine(events_[written_]) + '\n';
    const bool ok = std::fwrite(lines.data(), 1, lines.size(), out_.get()) == lines.size() &&
                    std::fflush(out_.get()) == 0;
    if (!ok) {
        openFailed_ = true;
        world_.log().write("analytics: writing '" + file_.string() + "' failed (" +
                           eng::systemReason(errno) + "); events are kept");
    }
}

void AnalyticsService::checkDependencies(eng::LifeWatch owner, CheckDone done) {
    if (check_.valid()) check_.wait();  // one check at a time; a second replaces the first
    // Copied so that the worker does not read a member that setAvailable may change meanwhile.
    const bool available = available_;
    auto work = [available] { return available ? kAvailable : kDependenciesMissing; };
    const auto answerInline = [&] {
        std::promise<int> answered;
        answered.set_value(work());
        check_ = answered.get_future();
    };
    if constexpr (eng::kWorkerThreads) {
        try {
            check_ = std::async(std::launch::async, work);
        } catch (const std::system_error&) {  // no thread to be had
            answerInline();
        }
    } else {
        answerInline();
    }
    checkDue_ = world_.time().now() + eng::secondsToTicks(kCheckSeconds);
    checkOwner_ = std::move(owner);
    checkDone_ = std::move(done);
}

void AnalyticsService::step(eng::World&) {
    if (check_.valid() && world_.time().now() >= checkDue_) {
        // get() waits if the worker is still busy, so the answering frame depends on game time
        // alone. It also leaves check_ invalid, and with the callback moved out first, done may
        // start another check.
        const int status = check_.get();
        auto done = std::move(checkDone_);
        checkDone_ = nullptr;
        if (done && !checkOwner_.expired()) done(status);
    }
    flush();
}

AnalyticsService& analytics(eng::World& world) {
    return world.system<AnalyticsService>();
}

}  // namespace services

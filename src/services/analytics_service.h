// The simulated analytics service: events by name, without parameters, written to a file
// of one JSON object a line ({"time": game seconds, "event": name}), appended and flushed
// once a frame; and the service's dependency check.
//
// The file is opened as the data folder's files are (engine/platform/safe_file.h): a regular
// file, never through a link. When it cannot be written one line in the log says why and
// events are kept in memory only.
//
// The check runs on a worker thread (inline when no thread can be had) and its answer is
// handed to the game in the first frame at least 0.5 s of game time after it started, so
// a run repeats exactly whatever the worker's speed. Its answer is 0 (available) unless
// the ad setting says the service is not available (then kDependenciesMissing).
// One per run: world.system<services::AnalyticsService>().
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/platform/safe_file.h"

namespace eng {
class World;
}

namespace services {

struct AnalyticsEvent {
    double time = 0;  // game time in seconds
    std::string name;
};

class AnalyticsService : public eng::System {
  public:
    static constexpr int kAvailable = 0;
    static constexpr int kDependenciesMissing = 2;
    static constexpr double kCheckSeconds = 0.5;
    using CheckDone = std::function<void(int status)>;

    explicit AnalyticsService(eng::World& world) : world_(world) {}
    ~AnalyticsService() override;
    eng::FramePhase phase() const override { return eng::FramePhase::EndOfFrame; }
    void step(eng::World& world) override;

    // Where events are written (appended); empty: nowhere, they are only kept.
    void setFile(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }
    // What the dependency check answers.
    void setAvailable(bool available) { available_ = available; }

    void logEvent(std::string_view name);
    // Every event of the run, in order.
    const std::vector<AnalyticsEvent>& events() const { return events_; }

    // Starts the check; `done` gets its status (see above) while `owner` lives.
    void checkDependencies(eng::LifeWatch owner, CheckDone done);
    bool checkPending() const { return check_.valid(); }

    // One line of the file for an event (without the line break).
    static std::string jsonLine(const AnalyticsEvent& event);

  private:
    void flush();

    eng::World& world_;
    std::filesystem::path file_;
    eng::UniqueFile out_;
    bool openFailed_ = false;
    bool available_ = true;
    std::vector<AnalyticsEvent> events_;
    std::size_t written_ = 0;
    std::future<int> check_;
    eng::Ticks checkDue_ = 0;
    eng::LifeWatch checkOwner_;
    CheckDone checkDone_;
};

// Short form of world.system<services::AnalyticsService>().
AnalyticsService& analytics(eng::World& world);

}  // namespace services

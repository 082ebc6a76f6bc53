// The analytics service: events written one JSON object a line, appended once a frame; the
// dependency check's answer handed over 0.5 s of game time after it started.
#include "services/analytics_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "support/engine/temp_dir.h"

namespace {

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Analytics, EventsAreAppendedAsJsonLinesOnceAFrame) {
    prefs_test::TempDir dir;
    // The file starts with a line from an earlier run, so opening it for overwriting instead of
    // appending would fail both comparisons below.
    const auto file = dir.path / "analytics.jsonl";
    { std::ofstream(file) << "{\"time\":0.000,\"event\":\"EarlierRun\"}\n"; }
    eng::World w;
    eng::setUpEngine(w);
    auto& a = services::analytics(w);
    a.setFile(file);
    w.runSeconds(0.5);
    a.logEvent("AdNetworkInitializing");
    a.logEvent("Quote\"d");
    EXPECT_EQ(readAll(file), "{\"time\":0.000,\"event\":\"EarlierRun\"}\n");  // not yet
    // One step writes both waiting events. Their stamp is 0.500, the game time at which they were
    // logged, and the quote inside the second name comes out escaped.
    w.step();
    EXPECT_EQ(readAll(file),
              "{\"time\":0.000,\"event\":\"EarlierRun\"}\n"
              "{\"time\":0.500,\"event\":\"AdNetworkInitializing\"}\n"
              "{\"time\":0.500,\"event\":\"Quote\\\"d\"}\n");
    ASSERT_EQ(a.events().size(), 2u);
}

TEST(Analytics, AFileThatCannotBeWrittenIsNamedOnceAndEventsAreKept) {
    prefs_test::TempDir dir;
    eng::World w;
    eng::setUpEngine(w);
    auto& a = services::analytics(w);
    // The parent folders do not exist, so opening the file fails on both frames below.
    a.setFile(dir.path / "no" / "such" / "folder" / "analytics.jsonl");
    a.logEvent("One");
    w.step();
    a.logEvent("Two");
    w.step();
    int lines = 0;
    // Two frames with an unwritable file may leave one message in the log, not one per frame.
    for (const auto& m : w.log().messages()) lines += m.find("analytics: ") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(a.events().size(), 2u);
}

TEST(Analytics, TheDependencyCheckAnswersHalfASecondAfterItStarted) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "missing");
        eng::World w;
        eng::setUpEngine(w);
        auto& a = services::analytics(w);
        a.setAvailable(available);
        auto owner = std::make_shared<eng::LifeToken>();
        int status = -1;
        double at = -1;
        w.runSeconds(0.2);
        a.checkDependencies(owner, [&](int s) {
            status = s;
            at = w.time().time();
        });
        // The check starts at 0.2 s and is due at 0.7 s. This run ends at 0.65 s, still
        // unanswered; the next ends at 0.75 s, past it.
        w.runSeconds(0.45);
        EXPECT_EQ(status, -1);
        w.runSeconds(0.1);
        EXPECT_EQ(status, available ? services::AnalyticsService::kAvailable
                                    : services::AnalyticsService::kDependenciesMissing);
        EXPECT_NEAR(at, 0.7, 1.0 / 60 + 1e-9);
        // A check whose asker is gone answers nobody.
        status = -1;
        // The owner is released before the half second is up, so the callback must not run and
        // status stays at -1.
        a.checkDependencies(owner, [&](int s) { status = s; });
        owner.reset();
        w.runSeconds(1);
        EXPECT_EQ(status, -1);
    }
}

}  // namespace

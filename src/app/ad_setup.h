// The ads of one run: the simulated ad network's behaviour (--ads: "fill" in a window,
// "none" headless, unless told), seeded by the run's seed; the ad unit identifiers read from
// the assets (ads/ad_units.json); and the analytics events written to
// <data-dir>/analytics.jsonl.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/app.h"

namespace eng {
class World;
}

namespace frontend {

// The setting a run uses: --ads, else "fill" in a window and "none" headless.
std::string adSettingOf(const RunOptions& options);

// Sets the run's ads up before its first scene is built. Nothing to go on; else the exit
// code (a bad --ads: kExitUsage; a broken identifier file: kExitAsset), with the message on
// `err`. Without an identifier file the identifiers stay empty (a line in the log says so).
std::optional<int> setUpAds(eng::World& world, const RunOptions& options,
                            const std::string& dataDir, const std::string& assetDir,
                            std::ostream& err);

// The ad figures of the run, as one log line: "ads: N banner loads, M filled, K failed;
// F of 3 banner slots fell back to their low-eCPM unit".
std::string adFiguresLine(eng::World& world);

// Writes adFiguresLine to the log as the run ends (when it goes out of scope).
class AdFiguresAtEnd {
  public:
    explicit AdFiguresAtEnd(eng::World& world) : world_(world) {}
    ~AdFiguresAtEnd();
    AdFiguresAtEnd(const AdFiguresAtEnd&) = delete;
    AdFiguresAtEnd& operator=(const AdFiguresAtEnd&) = delete;

  private:
    eng::World& world_;
};

}  // namespace frontend

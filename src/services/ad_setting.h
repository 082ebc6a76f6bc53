// How the simulated ad network behaves in one run: per format and per ad unit, the chance
// that a load fills, how long a load takes and the error a failed load reports; the adapter
// status map its start-up reports; how long start-up and the analytics dependency check
// take; and the publisher's switches. Chosen by name ("none", "fill", "flaky") or read
// from a JSON file (the format is in docs/ads.md).
//
// The publisher's switches default to the game's plain behaviour: ads on, requests not
// tagged child-directed, no minimum interval between interstitials, app-open ads on.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// What a load of one unit does.
struct AdUnitFigures {
    double fillChance = 1.0;  // 0 never fills, 1 always
    double latencyMin = 0.5;  // seconds of real time from the load call to its answer
    double latencyMax = 0.5;
    std::string error = "No fill.";  // the text of a failed load's error
    // Full-screen formats only:
    double showFailure = 0;  // the chance that showing a loaded ad fails
    bool watchToEnd = true;  // the player watches a rewarded ad to the end before closing it
    bool operator==(const AdUnitFigures&) const = default;
};

// One entry of the adapter status map reported by start-up.
struct AdapterStatus {
    enum State : int { NotReady = 0, Ready = 1 };
    std::string name;
    int state = Ready;
    std::string description;
    bool operator==(const AdapterStatus&) const = default;
};

struct PublisherSettings {
    bool adsOff = false;                // no ad of any format ever loads
    bool childDirected = false;         // every request is tagged for a child audience
    double minInterstitialSeconds = 0;  // at least this long between two interstitials shown
    bool appOpenOff = false;            // no app-open ad ever loads
    bool operator==(const PublisherSettings&) const = default;
};

struct AdNetworkSetting {
    std::string name;                              // "none", "fill", "flaky" or the file's path
    AdUnitFigures defaults;                        // for a load no entry below names
    std::map<std::string, AdUnitFigures> formats;  // by format name (see formatName)
    std::map<std::string, AdUnitFigures> units;    // by unit identifier (wins over formats)
    std::vector<AdapterStatus> adapters;           // in the order start-up reports them
    double startSeconds = 0.2;                     // start-up's latency (real time)
    bool analyticsAvailable = true;                // the analytics dependency check's answer
    PublisherSettings publisher;

    // The figures of a load of `unit`, a unit of `format`.
    const AdUnitFigures& figuresFor(std::string_view format, std::string_view unit) const;
};

// The network's own adapter entry (whose name the ad manager looks for) and a mediation
// adapter that is not installed.
std::vector<AdapterStatus> defaultAdapters();

// "none": nothing ever fills; "fill": every load fills after 0.5 s; "flaky": half the loads
// fail, latencies 0.1 to 4 s, a fifth of the full-screen shows fail. Anything else is a JSON file's
// path. Nothing, with the reason in `error`, for a file that cannot be read or does not hold a
// valid setting.
std::optional<AdNetworkSetting> adNetworkSetting(std::string_view nameOrPath, std::string& error);
// The same from JSON text (`origin` names it in errors).
std::optional<AdNetworkSetting> parseAdNetworkSetting(std::string_view json,
                                                      std::string_view origin, std::string& error);

}  // namespace services

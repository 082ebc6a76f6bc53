// The ad network's settings: the three named ones, a file with per-format and per-unit
// figures, and the errors a broken file gives.
#include "services/ad_setting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using services::adNetworkSetting;
using services::parseAdNetworkSetting;

TEST(AdSetting, TheNamedSettingsGiveTheirFigures) {
    struct Case {
        const char* name;
        double fill, least, most;
    };
    // Equal least and most make the latency fixed, as with 0.5 s for none and fill; flaky has a
    // real range, 0.1 to 4.0 s, and a fill chance of one half.
    for (const Case& c :
         {Case{"none", 0, 0.5, 0.5}, Case{"fill", 1, 0.5, 0.5}, Case{"flaky", 0.5, 0.1, 4.0}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto s = adNetworkSetting(c.name, error);
        ASSERT_TRUE(s) << error;
        // No named setting is expected to list this unit, so the lookup has to fall back to the
        // figures shared by the format or by the whole network.
        const auto& f = s->figuresFor("banner", "any/unit");
        EXPECT_EQ(f.fillChance, c.fill);
        EXPECT_EQ(f.latencyMin, c.least);
        EXPECT_EQ(f.latencyMax, c.most);
        EXPECT_EQ(s->adapters, services::defaultAdapters());
        EXPECT_EQ(s->publisher, services::PublisherSettings{});
        EXPECT_TRUE(s->analyticsAvailable);
    }
}

TEST(AdSetting, AFileSetsDefaultsThenFormatsThenUnits) {
    std::string error;
    // The three levels overlap on purpose: fill is set at each of them, latency in the defaults
    // and the unit, and the error text in the defaults alone. The checks below can then tell which
    // level a figure came from.
    const auto s = parseAdNetworkSetting(R"({
        "defaults": {"fill": 0.25, "latency": [0.2, 1.0], "error": "Nothing today."},
        "formats": {"medium_banner": {"fill": 0}},
        "units": {"house/banner-low": {"fill": 1, "latency": 0.3}},
        "adapters": [{"name": "Our.MobileAds", "state": 1, "description": "Up"}],
        "start_seconds": 0.1,
        "analytics_available": false,
        "publisher": {"ads_off": true, "child_directed": true,
                      "min_interstitial_seconds": 30, "app_open_off": true}
    })",
                                         "s.json", error);
    ASSERT_TRUE(s) << error;
    // Neither this format nor this unit has an entry, so the defaults come through unchanged.
    EXPECT_EQ(s->figuresFor("banner", "house/banner-high"),
              (services::AdUnitFigures{0.25, 0.2, 1.0, "Nothing today."}));
    // A format's entry starts from the defaults; a unit's wins over its format.
    EXPECT_EQ(s->figuresFor("medium_banner", "x"),
              (services::AdUnitFigures{0, 0.2, 1.0, "Nothing today."}));
    // The unit's fill of 1 beats the format's 0. Its single latency 0.3 becomes both least and
    // most, and the error text still comes from the defaults because neither entry gives one.
    EXPECT_EQ(s->figuresFor("medium_banner", "house/banner-low"),
              (services::AdUnitFigures{1, 0.3, 0.3, "Nothing today."}));
    // The file's adapter list is the whole list; the default adapters are not added to it.
    ASSERT_EQ(s->adapters.size(), 1u);
    EXPECT_EQ(s->adapters[0].name, "Our.MobileAds");
    EXPECT_EQ(s->startSeconds, 0.1);
    EXPECT_FALSE(s->analyticsAvailable);
    EXPECT_EQ(s->publisher, (services::PublisherSettings{true, true, 30, true}));
}

TEST(AdSetting, TheFullScreenFormatsTakeTheirShowFailuresAndWhetherThePlayerWatches) {
    std::string error;
    const auto s = parseAdNetworkSetting(R"({
        "defaults": {"show_failure": 0.1},
        "formats": {"rewarded": {"watch": false, "show_failure": 0.5},
                    "interstitial": {"fill": 0.8, "latency": 3}}
    })",
                                         "s.json", error);
    ASSERT_TRUE(s) << error;
    const auto& rewarded = s->figuresFor("rewarded", "u");
    EXPECT_EQ(rewarded.showFailure, 0.5);
    EXPECT_FALSE(rewarded.watchToEnd);
    // This format's entry names neither show_failure nor watch, so the first is inherited from the
    // defaults and the second keeps its built-in value, true.
    const auto& inter = s->figuresFor("interstitial", "u");
    EXPECT_EQ(inter.showFailure, 0.1);  // from the defaults
    EXPECT_TRUE(inter.watchToEnd);
    EXPECT_EQ(inter.fillChance, 0.8);
    EXPECT_EQ(inter.latencyMin, 3);
    std::string flakyError;
    EXPECT_EQ(adNetworkSetting("flaky", flakyError)->figuresFor("app_open", "u").showFailure, 0.2);
    // A chance of 2 is above 1, and the number 1 is not accepted in place of a boolean. Both
    // errors have to carry the path down to the format, so that a person can find the entry in the
    // file.
    for (const char* bad : {R"({"formats": {"rewarded": {"show_failure": 2}}})",
                            R"({"formats": {"rewarded": {"watch": 1}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseAdNetworkSetting(bad, "s.json", error));
        EXPECT_NE(error.find("formats.rewarded."), std::string::npos) << error;
    }
}

TEST(AdSetting, ABrokenFileIsRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* says;
    };
    // The expected texts are matched as substrings, and "s.json" is simply the name passed to the
    // parser. For latency [2, 1] the second figure is blamed, index 1, because the most may not be
    // below the least. The last case is cut-off JSON, where just the file name prefix is fixed and
    // the parser's own wording is left open.
    const Case cases[] = {
        {R"({"defaults": {"fill": 1.5}})", "s.json: defaults.fill: should be from"},
        {R"({"defaults": {"latency": [2, 1]}})", "defaults.latency[1]: should be from"},
        {R"({"defaults": {"latency": "soon"}})", "defaults.latency: should be seconds"},
        {R"({"formats": {"poster": {}}})", "formats.poster: is not a format"},
        {R"({"units": {"u": {"fil": 1}}})", "units.u: unknown field \"fil\""},
        {R"({"adapters": [{"state": 1}]})", "adapters[0]: has no \"name\""},
        {R"({"publisher": {"ads_off": "yes"}})", "publisher: should be true or false"},
        {R"({"spare": 1})", "unknown field \"spare\""},
        {R"([1, 2])", "should be an object"},
        {R"({"defaults": )", "s.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(parseAdNetworkSetting(c.json, "s.json", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // A name that is not one of the three settings is taken as a file path, so the error has to
    // mention both possibilities.
    EXPECT_FALSE(adNetworkSetting("/no/such/setting.json", error));
    EXPECT_NE(error.find("not none, fill, flaky or a readable file"), std::string::npos) << error;
}

}  // namespace

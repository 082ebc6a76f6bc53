#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string text;
    bool ok;
    double value;  // when ok
};

// The same cases for the build's own reading and for the stream reading the browser build
// uses, in double and in float.
const Case kCases[] = {
    {"0.25", true, 0.25}, {"-2", true, -2.0},   {"1e-3", true, 1e-3}, {"3.", true, 3.0},
    {".5", true, 0.5},    {"1E2", true, 100.0}, {"0.7", true, 0.7},   {"", false, 0},
    {" 1", false, 0},     {"1 ", false, 0},     {"+1", false, 0},     {"1,5", false, 0},
    {"1e", false, 0},     {"0x10", false, 0},   {"inf", false, 0},    {"nan", false, 0},
    {"1e999", false, 0},  {"-", false, 0},      {"1.2.3", false, 0},  {"abc", false, 0},
};

TEST(NumberText, WholeFiniteNumbersOnlyAlikeOnBothReadings) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("'" + c.text + "'");
        double d = -99, ds = -99;
        EXPECT_EQ(eng::readNumber(c.text, d), c.ok);
        EXPECT_EQ(eng::detail::readNumberByStream(c.text, ds), c.ok);
        float f = -99, fs = -99;
        EXPECT_EQ(eng::readNumber(c.text, f), c.ok);
        EXPECT_EQ(eng::detail::readNumberByStream(c.text, fs), c.ok);
        if (c.ok) {
            EXPECT_EQ(d, c.value);
            EXPECT_EQ(ds, c.value);
            // The float is the one nearest the text, not the double narrowed.
            EXPECT_EQ(f, static_cast<float>(c.value));
            EXPECT_EQ(fs, f);
        } else {  // untouched
            EXPECT_EQ(d, -99);
            EXPECT_EQ(ds, -99);
            EXPECT_EQ(f, -99);
            EXPECT_EQ(fs, -99);
        }
    }
}

TEST(NumberText, FloatTooBigForFloatIsRefused) {
    float f = 1;
    EXPECT_FALSE(eng::readNumber("1e39", f));
    EXPECT_FALSE(eng::detail::readNumberByStream("1e39", f));
    EXPECT_EQ(f, 1);
    double d = 0;
    EXPECT_TRUE(eng::readNumber("1e39", d));
}

}  // namespace

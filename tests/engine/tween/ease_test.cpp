/*
 * Checks the easing curves through a table that pairs each listed curve with its value at the
 * midpoint. Two tests walk the same rows: one pins the values at 0, 0.5 and 1, the other looks
 * just inside the ends and beyond them. A curve without a row is tested by neither loop, so a new
 * curve needs a row here.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace {

using eng::Ease;

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

// Values at the midpoint, worked out from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHitsItsMidpoint) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(eng::easeName(c.ease)));
        // The ends are compared exactly, because a finished tween has to land on its target value
        // itself.
        EXPECT_EQ(eng::evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(eng::evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(eng::evaluate(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(Ease, CurvesAreContinuousNearTheEndsAndClampOutside) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(eng::easeName(c.ease)));
        // The tolerance is wide because some curves are steep at an end: the circular out curve,
        // sqrt(1 - (t - 1)^2), is already about 0.0014 at t = 1e-6.
        EXPECT_NEAR(eng::evaluate(c.ease, 1e-6f), 0.0f, 5e-3f);
        EXPECT_NEAR(eng::evaluate(c.ease, 1.0f - 1e-6f), 1.0f, 5e-3f);
        EXPECT_EQ(eng::evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(eng::evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, DefaultIsOutQuadratic) {
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

}  // namespace

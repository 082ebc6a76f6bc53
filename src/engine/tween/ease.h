// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in value.
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1. Back and elastic curves overshoot in
// between.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing a tween gets when none is named.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress t (t outside [0, 1] is clamped).
float evaluate(Ease ease, float t);

std::string_view easeName(Ease ease);

}  // namespace eng

#pragma once
// The named easing curves of the tween engine: each maps linear progress
// 0..1 to eased progress (which may overshoot for Back and Elastic).

#include "platform/reflect.h"

#include <array>
#include <string_view>

namespace ka {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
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
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

template <> struct EnumNames<Ease> {
    static constexpr std::array<std::string_view, 31> kNames{
        "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
        "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
        "InOutBounce"};
};

/// Eased progress for linear progress `t` (clamped to 0..1); 0 maps to 0
/// and 1 to 1 for every ease.
float Evaluate(Ease ease, float t);

} // namespace ka

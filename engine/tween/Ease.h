#pragma once
// Easing functions: map elapsed time in 0..duration to progress (0 at the start, 1 at the end; Back and
// Elastic overshoot in between).

namespace engine {

enum class Ease {
    Unset,  // falls back to the default ease (OutQuad)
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
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back eases and amplitude of the Elastic ones.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic period; 0 picks 0.3 of the duration (0.45 for InOutElastic).
inline constexpr float kDefaultPeriod = 0.f;

// For the Flash eases, overshootOrAmplitude is the number of flashes and period the decay (-1..1).
float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = kDefaultPeriod);

// Name as designers write it ("OutBack"); Unset for an unknown name.
Ease EaseFromName(const char* name);
const char* EaseName(Ease ease);

}  // namespace engine

/*
 * Maps elapsed time within a duration to eased progress, converts eases to and from their names,
 * and registers the tween, curve and gradient types for reflection. EaseEvaluate clamps the time,
 * normalizes it to p, and then computes the curve in place or hands over to the bounce, elastic
 * and flash helpers. It keeps no state between calls, so equal arguments give equal results. The
 * numeric value of an Ease ties the enum order, kNames and the registered list together, and all
 * three must change in step.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

// Four parabolas of equal steepness that meet at height 1. Since 7.5625 is 2.75 squared, the first
// reaches 1 at p = 1/2.75. Each later arc moves p to its own centre and adds its lowest height: p
// = 0.5 falls in the second arc and gives 0.015625 + 0.75 = 0.765625.
float BounceOut(float p) {
    if (p < 1.f / 2.75f) return 7.5625f * p * p;
    if (p < 2.f / 2.75f) {
        p -= 1.5f / 2.75f;
        return 7.5625f * p * p + 0.75f;
    }
    if (p < 2.5f / 2.75f) {
        p -= 2.25f / 2.75f;
        return 7.5625f * p * p + 0.9375f;
    }
    p -= 2.625f / 2.75f;
    return 7.5625f * p * p + 0.984375f;
}
float BounceIn(float p) {
    // BounceOut mirrored in both time and value, so p = 0.5 gives 1 - 0.765625 = 0.234375.
    return 1.f - BounceOut(1.f - p);
}
float BounceInOut(float p) {
    // Each half runs a whole bounce at half height; both give 0.5 at p = 0.5, so there is no jump
    // between them.
    if (p < 0.5f) return BounceIn(p * 2.f) * 0.5f;
    return BounceOut(p * 2.f - 1.f) * 0.5f + 0.5f;
}

// Elastic phase offset for amplitude a (clamped to at least 1) and period (seconds).
float ElasticShift(float& a, float period) {
    // The amplitude is a reference, so a raised value reaches the caller, which scales its wave
    // with it. asin(1 / a) needs a of at least 1; at exactly 1 it yields the same quarter period
    // as this shortcut, and at 2 a twelfth. This shift is what makes the wave start or end exactly
    // at 0 or 1.
    if (a < 1.f) {
        a = 1.f;
        return period / 4.f;
    }
    return period / kTwoPi * std::asin(1.f / a);
}

// Flashes: the value swings between 0 and 1 `count` times (overshoot rounds up to the count); the
// envelope shrinks the swings towards plain progress as period goes up to 1.
float Flash(float time, float duration, float count, float period, int kind) {
    // The end value is 1 whatever the count, even when n is even and the last swing heads back to
    // 0.
    if (time >= duration) return 1.f;
    if (time <= 0.f) return 0.f;
    // The count is rounded up, so the default overshoot of 1.70158 gives two swings.
    int n = count < 1.f ? 1 : static_cast<int>(std::ceil(count));
    float segment = duration / static_cast<float>(n);
    int k = static_cast<int>(time / segment);
    // Rounding in the division can yield n for a time just below the duration.
    if (k >= n) k = n - 1;
    float u = (time - static_cast<float>(k) * segment) / segment;
    float shaped;
    switch (kind) {
        case 1:
            shaped = u * u;
            break;
        case 2:
            shaped = -u * (u - 2.f);
            break;
        case 3:
            shaped = u < 0.5f ? 2.f * u * u : -1.f + (4.f - 2.f * u) * u;
            break;
        default:
            shaped = u;
            break;
    }
    // Odd swings run backwards. With duration 1, count 4 and time 0.3, k is 1 and u is 0.2, so the
    // linear kind gives 0.8.
    if (k % 2 != 0) shaped = 1.f - shaped;
    float progress = time / duration;
    // Negative periods act like 0, meaning no damping. The pull towards progress also grows with
    // progress: in the example above, period 0.5 turns 0.8 into 0.8 - 0.5 * 0.5 * 0.3 = 0.725.
    float damp = period < 0.f ? 0.f : (period > 1.f ? 1.f : period);
    return shaped + (progress - shaped) * damp * progress;
}

// EaseFromName casts the index found here straight to Ease, so a name in the wrong place silently
// selects another curve.
const char* const kNames[] = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
constexpr int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

float EaseEvaluate(Ease ease, float time, float duration, float s, float period) {
    // Written as a negation so that a NaN duration, like zero or a negative one, counts as already
    // finished and p is never divided by it.
    if (!(duration > 0.f)) return 1.f;
    if (time <= 0.f) time = 0.f;
    // Clamping to exactly 0 and d lets the equality tests below hit the end points, and keeps p
    // within 1 for the square roots of the Circ eases.
    if (time >= duration) time = duration;
    const float d = duration;
    const float p = time / d;
    switch (ease) {
        case Ease::Linear:
            return p;
        case Ease::InSine:
            return -std::cos(p * kHalfPi) + 1.f;
        case Ease::OutSine:
            return std::sin(p * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * p) - 1.f);
        case Ease::InQuad:
            return p * p;
        case Ease::Unset:
        case Ease::OutQuad:
            return -p * (p - 2.f);
        case Ease::InOutQuad: {
            // The InOut cases double p and treat each half separately. Here p = 0.75 gives q =
            // 1.5, then 0.5 after the shift, and a result of 0.875.
            float q = p * 2.f;
            if (q < 1.f) return 0.5f * q * q;
            q -= 1.f;
            return -0.5f * (q * (q - 2.f) - 1.f);
        }
        case Ease::InCubic:
            return p * p * p;
        case Ease::OutCubic: {
            float q = p - 1.f;
            return q * q * q + 1.f;
        }
        case Ease::InOutCubic: {
            float q = p * 2.f;
            if (q < 1.f) return 0.5f * q * q * q;
            // Shifting by 2 makes q run from -1 to 0 in the second half, so p = 0.75 gives 0.5 *
            // (-0.125 + 2) = 0.9375.
            q -= 2.f;
            return 0.5f * (q * q * q + 2.f);
        }
        case Ease::InQuart:
            return p * p * p * p;
        case Ease::OutQuart: {
            float q = p - 1.f;
            // An even power loses the sign of q, so it is subtracted from 1 here, where the cubic
            // and quintic cases add it.
            return -(q * q * q * q - 1.f);
        }
        case Ease::InOutQuart: {
            float q = p * 2.f;
            if (q < 1.f) return 0.5f * q * q * q * q;
            q -= 2.f;
            return -0.5f * (q * q * q * q - 2.f);
        }
        case Ease::InQuint:
            return p * p * p * p * p;
        case Ease::OutQuint: {
            float q = p - 1.f;
            return q * q * q * q * q + 1.f;
        }
        case Ease::InOutQuint: {
            float q = p * 2.f;
            if (q < 1.f) return 0.5f * q * q * q * q * q;
            q -= 2.f;
            return 0.5f * (q * q * q * q * q + 2.f);
        }
        case Ease::InExpo:
            // The power is still about 0.001 at p = 0, so the start is returned explicitly;
            // OutExpo does the same for its end.
            return time == 0.f ? 0.f : std::pow(2.f, 10.f * (p - 1.f));
        case Ease::OutExpo:
            return time == d ? 1.f : -std::pow(2.f, -10.f * p) + 1.f;
        case Ease::InOutExpo: {
            if (time == 0.f) return 0.f;
            if (time == d) return 1.f;
            float q = p * 2.f;
            if (q < 1.f) return 0.5f * std::pow(2.f, 10.f * (q - 1.f));
            return 0.5f * (-std::pow(2.f, -10.f * (q - 1.f)) + 2.f);
        }
        case Ease::InCirc:
            return -(std::sqrt(1.f - p * p) - 1.f);
        case Ease::OutCirc: {
            float q = p - 1.f;
            return std::sqrt(1.f - q * q);
        }
        case Ease::InOutCirc: {
            float q = p * 2.f;
            if (q < 1.f) return -0.5f * (std::sqrt(1.f - q * q) - 1.f);
            q -= 2.f;
            return 0.5f * (std::sqrt(1.f - q * q) + 1.f);
        }
        case Ease::InElastic: {
            if (p == 0.f) return 0.f;
            if (p == 1.f) return 1.f;
            // The period is in the same unit as time, which is why q * d turns progress back into
            // time inside the sine. A duration of 2 gives a period of 0.6.
            if (period == 0.f) period = d * 0.3f;
            // Has to come before s is used, because it may raise s to 1.
            float shift = ElasticShift(s, period);
            float q = p - 1.f;
            return -(s * std::pow(2.f, 10.f * q) * std::sin((q * d - shift) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (p == 0.f) return 0.f;
            if (p == 1.f) return 1.f;
            if (period == 0.f) period = d * 0.3f;
            float shift = ElasticShift(s, period);
            return s * std::pow(2.f, -10.f * p) * std::sin((p * d - shift) * kTwoPi / period) + 1.f;
        }
        case Ease::InOutElastic: {
            if (p == 0.f) return 0.f;
            if (p == 1.f) return 1.f;
            if (period == 0.f) period = d * (0.3f * 1.5f);
            float shift = ElasticShift(s, period);
            float q = p * 2.f - 1.f;
            // Both branches give 0.5 at q = 0, because the shift makes s times the sine equal -1
            // there.
            if (q < 0.f)
                return -0.5f * (s * std::pow(2.f, 10.f * q) * std::sin((q * d - shift) * kTwoPi / period));
            return s * std::pow(2.f, -10.f * q) * std::sin((q * d - shift) * kTwoPi / period) * 0.5f + 1.f;
        }
        case Ease::InBack:
            // Goes below 0 first: with s = 1.70158, p = 0.5 gives about -0.088. With s = 0 this is
            // plain InCubic.
            return p * p * ((s + 1.f) * p - s);
        case Ease::OutBack: {
            float q = p - 1.f;
            return q * q * ((s + 1.f) * q + s) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would shrink the overshoot as well; the factor
            // makes up for it, so the default s still overshoots by about 10 percent, as in
            // InBack.
            float k = s * 1.525f;
            float q = p * 2.f;
            if (q < 1.f) return 0.5f * (q * q * ((k + 1.f) * q - k));
            q -= 2.f;
            return 0.5f * (q * q * ((k + 1.f) * q + k) + 2.f);
        }
        case Ease::InBounce:
            return BounceIn(p);
        case Ease::OutBounce:
            return BounceOut(p);
        case Ease::InOutBounce:
            return BounceInOut(p);
        case Ease::Flash:
            return Flash(time, d, s, period, 0);
        case Ease::InFlash:
            return Flash(time, d, s, period, 1);
        case Ease::OutFlash:
            return Flash(time, d, s, period, 2);
        case Ease::InOutFlash:
            return Flash(time, d, s, period, 3);
    }
    // Reached when ease holds a number outside the enum, for instance after a cast; it then acts
    // as OutQuad.
    return -p * (p - 2.f);
}

Ease EaseFromName(const char* name) {
    if (!name) return Ease::Unset;
    for (int i = 0; i < kNameCount; ++i) {
        // The match is exact, including case. An unknown name and "Unset" give the same result, so
        // callers cannot tell them apart.
        if (std::strcmp(kNames[i], name) == 0) return static_cast<Ease>(i);
    }
    return Ease::Unset;
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    // The range check guards the array against cast values. The returned string is static and must
    // not be freed.
    return (i >= 0 && i < kNameCount) ? kNames[i] : "Unset";
}

}  // namespace engine

// Designer-set fields of these types are read through the registry. Registered here, next to the eases,
// because the math folder sits below the registry.
ENGINE_ENUM(engine::Ease, "Ease", {"Unset", 0}, {"Linear", 1}, {"InSine", 2}, {"OutSine", 3},
            {"InOutSine", 4}, {"InQuad", 5}, {"OutQuad", 6}, {"InOutQuad", 7}, {"InCubic", 8},
            {"OutCubic", 9}, {"InOutCubic", 10}, {"InQuart", 11}, {"OutQuart", 12}, {"InOutQuart", 13},
            {"InQuint", 14}, {"OutQuint", 15}, {"InOutQuint", 16}, {"InExpo", 17}, {"OutExpo", 18},
            {"InOutExpo", 19}, {"InCirc", 20}, {"OutCirc", 21}, {"InOutCirc", 22}, {"InElastic", 23},
            {"OutElastic", 24}, {"InOutElastic", 25}, {"InBack", 26}, {"OutBack", 27}, {"InOutBack", 28},
            {"InBounce", 29}, {"OutBounce", 30}, {"InOutBounce", 31}, {"Flash", 32}, {"InFlash", 33},
            {"OutFlash", 34}, {"InOutFlash", 35});
ENGINE_ENUM(engine::LoopType, "LoopType", {"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2});
ENGINE_ENUM(engine::RotateMode, "RotateMode", {"Fast", 0}, {"FastBeyond360", 1});
// Clamp and Default name the same value, and the numbers have gaps, so they cannot serve as
// consecutive indices.
ENGINE_ENUM(engine::WrapMode, "WrapMode", {"Clamp", 0}, {"Default", 0}, {"Once", 1}, {"Loop", 2},
            {"PingPong", 4}, {"ClampForever", 8});
ENGINE_ENUM(engine::GradientMode, "GradientMode", {"Blend", 0}, {"Fixed", 1});

ENGINE_STRUCT(engine::Keyframe, "Keyframe") {
    t.Field("time", &engine::Keyframe::time);
    t.Field("value", &engine::Keyframe::value);
    t.Field("inTangent", &engine::Keyframe::inTangent);
    t.Field("outTangent", &engine::Keyframe::outTangent);
}
ENGINE_STRUCT(engine::AnimationCurve, "AnimationCurve") {
    // Registered without the trailing underscore, so lookups by name depend on this string and not
    // on the member's name.
    t.Field("keys", &engine::AnimationCurve::keys_);
    t.Field("preWrapMode", &engine::AnimationCurve::preWrapMode);
    t.Field("postWrapMode", &engine::AnimationCurve::postWrapMode);
}
ENGINE_STRUCT(engine::GradientColorKey, "GradientColorKey") {
    t.Field("color", &engine::GradientColorKey::color);
    t.Field("time", &engine::GradientColorKey::time);
}
ENGINE_STRUCT(engine::GradientAlphaKey, "GradientAlphaKey") {
    t.Field("alpha", &engine::GradientAlphaKey::alpha);
    t.Field("time", &engine::GradientAlphaKey::time);
}
ENGINE_STRUCT(engine::Gradient, "Gradient") {
    t.Field("colorKeys", &engine::Gradient::colorKeys_);
    t.Field("alphaKeys", &engine::Gradient::alphaKeys_);
    t.Field("mode", &engine::Gradient::mode);
}

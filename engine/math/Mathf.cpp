/*
 * Implements frame-time damping and the sRGB transfer curves. SmoothDampAngle reduces an angle to
 * a plain target and hands over to SmoothDamp, whose velocity the caller must keep between calls.
 */
#include "engine/math/Mathf.h"

#include "engine/time/Time.h"

namespace engine::Mathf {

float DefaultDeltaTime() {
    return Time::DeltaTime();
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // A paused frame must not divide by zero below and poison the velocity with NaN.
    if (!(deltaTime > 0.f)) return current;
    // The floor keeps omega finite for a zero or negative smooth time.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of e^-x, the spring's decay over this step.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to maxSpeed * smoothTime caps the speed; an infinite maxSpeed leaves
    // it unchanged.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Takes the short way round: from 350 to 10 the target becomes 370, so the result can leave
    // 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float GammaToLinearSpace(float v) {
    // Near black the curve is a straight line; the power law takes over above it.
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float v) {
    if (v <= 0.0031308f) return v * 12.92f;
    return 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}

}  // namespace engine::Mathf

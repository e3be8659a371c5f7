/*
 * Pulses an object's scale each frame from the game clock, equally on all axes.
 */
#include "ui/AnimatedButtonViewL.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

float AnimatedButtonViewL::ScaleAt(float seconds) const {
    // The absolute value keeps the scale from dropping below 1: by default it runs between 1 and
    // 1.15.
    return 1.f + std::abs(_magnitude * std::sin(seconds * _frequency));
}

void AnimatedButtonViewL::Update() {
    const float s = ScaleAt(engine::Time::GetTime());
    _transformCached->SetLocalScale(engine::Vec3(s, s, s));
}

ENGINE_TYPE(AnimatedButtonViewL, "AnimatedButtonViewL", engine::Component) {
    t.Field("_frequency", &AnimatedButtonViewL::_frequency);
    t.Field("_magnitude", &AnimatedButtonViewL::_magnitude);
}

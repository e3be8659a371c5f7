/*
 * Holds a position, Euler angles and a scale, and writes them to a transform, alone or blended
 * with another.
 */
#pragma once
// A local pose kept as designer data.

#include "engine/math/Types.h"

namespace engine {
class Transform;
}

struct LocalTransform {
    engine::Vec3 localPosition{0.f};
    engine::Vec3 localRotation{0.f};
    engine::Vec3 localScale{1.f};

    void ApplyTo(engine::Transform* t) const;
    static void Lerp(engine::Transform* t, const LocalTransform& a, const LocalTransform& b, float k);
};

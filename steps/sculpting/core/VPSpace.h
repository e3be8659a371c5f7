#pragma once
// Screen space for brush reach: normalised device coordinates with x rescaled as if the screen had the
// proportions of a tall reference phone, so a radius means the same on every device.

#include "engine/math/Types.h"

namespace engine {
class Camera;
}

class VPSpace {
public:
    static constexpr int referenceScreenWidth = 1125;
    static constexpr int referenceScreenHeight = 2436;

    // World to viewport for that camera (the main camera when null). Identity without any camera.
    static engine::Mat4 ComputeWorldToVPMatrix(engine::Camera* cam);
    static engine::Vec2 FastToViewport(const engine::Mat4& m, const engine::Vec3& p) {
        const engine::Vec4 v = m * engine::Vec4(p, 1.f);
        return engine::Vec2(v.x / v.w, v.y / v.w);
    }
    // Keeps the depth and gives out w, so a caller can move the point and map it back.
    static engine::Vec3 FastToViewport(const engine::Mat4& m, float& w, const engine::Vec3& p) {
        const engine::Vec4 v = m * engine::Vec4(p, 1.f);
        w = v.w;
        return engine::Vec3(v.x / v.w, v.y / v.w, v.z / v.w);
    }
    static engine::Vec2 WorldToViewportPoint(const engine::Vec3& world, engine::Camera* cam);
    static engine::Vec2 GetRatioVec() {
        return engine::Vec2(
            1.f, static_cast<float>(referenceScreenHeight) / static_cast<float>(referenceScreenWidth));
    }
};

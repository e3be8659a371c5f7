#include "steps/sculpting/core/VPSpace.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Matrix.h"
#include "engine/render/Camera.h"

// Our projection looks down +Z, so w is the distance in front of the camera (no sign flip needed).
engine::Mat4 VPSpace::ComputeWorldToVPMatrix(engine::Camera* cam) {
    if (!cam) cam = engine::Camera::Main();
    if (!cam) return engine::Mat4(1.f);
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    float k = 1.f;
    if (w > 0.f && h > 0.f)
        k = (static_cast<float>(referenceScreenHeight) / static_cast<float>(referenceScreenWidth)) / (h / w);
    const engine::Mat4 s = engine::Matrix::Scale(engine::Vec3(k, 1.f, 1.f));
    return s * cam->GetProjectionMatrix() * cam->GetTransform()->GetWorldToLocalMatrix();
}

engine::Vec2 VPSpace::WorldToViewportPoint(const engine::Vec3& world, engine::Camera* cam) {
    return FastToViewport(ComputeWorldToVPMatrix(cam), world);
}

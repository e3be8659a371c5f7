#pragma once
// Keeps a sprite or label turned to the camera.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Brae::Entities {

// Faces the way the camera looks, optionally cancelling the parent's scale.
class Billboard : public engine::Component {
public:
    engine::Vec3 rotationOffset{0.f};
    float MinScreenSize = 0.f;
    bool NeutralizeScale = false;
    engine::Ref<engine::Camera> cam;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
    static engine::Vec3 FieldDiv(const engine::Vec3& a, const engine::Vec3& b) { return a / b; }

private:
    engine::Vec3 initialScale{1.f};
    engine::Quat rotationOffsetQuat{1, 0, 0, 0};
};

}  // namespace Brae::Entities

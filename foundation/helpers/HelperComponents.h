#pragma once
// Small components scenes attach where needed.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

namespace Brae::Entities {

// Keeps one object's active state equal to (or, with negate, the opposite of) another's, after all updates.
class ActivateBasedOnOther : public engine::Component {
public:
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::GameObject> toActivate;
    bool negate = false;

    void OnEnable() override;
    void LateUpdate() override;
};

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

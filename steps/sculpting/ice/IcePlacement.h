#pragma once
// Small placement helpers of the polishing set-up: aiming points that follow the camera or sit between the
// camera and the sponge, the sponge kept on the ice surface, and a screen circle kept over a 3D point.

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

class IcePointAlignWithCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> m_camera;
    void Update() override;
};

class IcePointAlignWithPolishItem : public engine::Component {
public:
    engine::Ref<engine::Transform> m_camera;
    engine::Ref<engine::Transform> m_polishItem;
    float m_distance = 1.f;
    void Update() override;
};

class IcePolishAlignIceSurface : public engine::Component {
public:
    static constexpr float kMaxStep = 0.2f;
    engine::Ref<engine::Transform> m_originTrans;
    void LateUpdate() override;
};

class UpdateCirclePosition : public engine::Component {
public:
    engine::Ref<engine::Transform> m_target;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::Camera> m_uiCamera;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ui::RectTransform> m_rectTransform;
};

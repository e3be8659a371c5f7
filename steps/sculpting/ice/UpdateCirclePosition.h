#pragma once
// Keeps a screen circle over a 3D point.

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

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

/*
 * Places follower on the follower camera's ray through the centre of toFollow, distToCamera along
 * it, in LateUpdate. Awake and OnEnable must run first, as they settle which cameras are used.
 */
#pragma once
// Keeps a 3D object in front of a UI element.

#include "engine/core/Component.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class RectTransform;
}

class Follow3D : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> toFollow;
    engine::Ref<engine::Camera> toFollowCam;
    bool toFollowUseMainCamera = false;
    engine::Ref<engine::Transform> follower;
    engine::Ref<engine::Camera> followerCam;
    float distToCamera = 1.f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool useMainCamera = false;
};

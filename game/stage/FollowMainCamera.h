#pragma once
// Keeps a camera on the main camera.

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

class FollowMainCamera : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> mainCam;
};

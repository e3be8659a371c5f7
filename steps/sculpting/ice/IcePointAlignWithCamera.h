#pragma once
// An aiming point that follows the camera.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class IcePointAlignWithCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> m_camera;
    void Update() override;
};

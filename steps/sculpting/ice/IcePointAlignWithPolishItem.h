#pragma once
// An aiming point a set distance from the camera towards the sponge.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class IcePointAlignWithPolishItem : public engine::Component {
public:
    engine::Ref<engine::Transform> m_camera;
    engine::Ref<engine::Transform> m_polishItem;
    float m_distance = 1.f;
    void Update() override;
};

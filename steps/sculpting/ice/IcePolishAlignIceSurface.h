#pragma once
// Keeps the sponge on the ice surface, easing towards it.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class IcePolishAlignIceSurface : public engine::Component {
public:
    // Per frame at 60 frames a second.
    static constexpr float kMaxStep = 0.2f;
    engine::Ref<engine::Transform> m_originTrans;
    void LateUpdate() override;
};

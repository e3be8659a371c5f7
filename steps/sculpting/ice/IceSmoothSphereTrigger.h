#pragma once
// The melting sphere: bits that enter it melt while it is on.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class IceSmoothSphereTrigger : public engine::Component {
public:
    static constexpr float kOffScale = 5.f;
    static constexpr float kOnScale = 13.f;

    void SetEnable();
    void SetDisable();
    bool IsOn() const { return m_enable; }
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool m_enable = false;
};

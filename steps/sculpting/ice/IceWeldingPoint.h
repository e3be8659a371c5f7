#pragma once
// A point that holds a cut-away piece of ice in place until the cutting stick's break sphere has passed it.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class IceWeldingPoint : public engine::Component {
public:
    void Awake() override;
    void OnTriggerExit(engine::Collider* other) override;
    void ShowWeldingPoint() { GetGameObject()->SetActive(true); }
    void HideWeldingPoint() { GetGameObject()->SetActive(false); }
    void SetColliderActive(bool active);
    bool IsActive() const { return GetGameObject()->IsActiveSelf(); }

private:
    engine::Ref<engine::Collider> m_collider;
};

#pragma once
// Mirrors one object's active state onto another.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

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

}  // namespace Brae::Entities

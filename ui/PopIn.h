#pragma once
// Pops a panel in whenever its object is shown: it grows from a smaller scale to its own with a small
// overshoot, so a popup or a new photo never just appears.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}

class PopIn : public engine::Component {
public:
    // What grows; this object's own transform when none is set.
    engine::Ref<engine::Transform> panel;
    float fromScale = 0.6f;
    float duration = 0.3f;
    engine::Ease ease = engine::Ease::OutBack;

    void OnEnable() override;
};

#pragma once
// A UI element that follows the pointer within a distance of a centre.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine::ui {
class RectTransform;
}

class FollowMouse : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> mouseFollower;
    engine::Ref<engine::ui::RectTransform> center;
    float maxDistance = 100.f;
    bool followWhenNotPressing = false;
    void Update() override;
};

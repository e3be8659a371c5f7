#pragma once
// Shows an object while the pointer is held.

#include <functional>
#include <optional>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

class MouseEnable : public engine::Component {
public:
    engine::Ref<engine::GameObject> enableWhenClick;
    engine::Ref<engine::GameObject> enbaleWhenNoClick;
    void Update() override;
};

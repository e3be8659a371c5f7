#pragma once
// While enabled, the world-space canvases of every loaded scene are off.

#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Canvas;
}

class HideWorldCanvases : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<engine::ui::Canvas>> canvases;
};

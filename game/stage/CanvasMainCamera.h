#pragma once
// Keeps a canvas on the main camera.

#include "engine/core/Component.h"

namespace engine::ui {
class Canvas;
}

class CanvasMainCamera : public engine::Component {
public:
    float planeDistance = -1.f;
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::ui::Canvas> canvas;
};

#pragma once
// Narrows the painting camera's view while the spray brush paints and widens it again after.

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
}
class DragPaint;

class PaintCameraZoom : public engine::Component {
public:
    engine::Ref<DragPaint> dragPaint;
    float paintingFov = 60.f;
    float fovChangeDuration = 0.2f;
    engine::Ease fovChangeEase = engine::Ease::OutQuad;

    void Awake() override;
    void OnDisable() override;
    void OnPainting(bool painting);
    float GetDefaultFov() const { return defaultFov; }

private:
    float defaultFov = 60.f;
    engine::Ref<engine::Camera> cam;
};

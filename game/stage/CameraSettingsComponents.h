#pragma once
// Small camera helpers: the field of view that fits a piece, and components that keep cameras and
// canvases in line with the main camera.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace engine

class AutoZoomCamera {
public:
    static inline float minFov = 15.f;
    static inline float maxFov = 60.f;
    // Vertical field of view that fits the renderers under root; bounds gets the box measured.
    static float GetFov(engine::Camera* cam, engine::GameObject* root, bool fastBounds,
                        bool bakedSkinnedMeshes, engine::Bounds& bounds, uint32_t layers = 0xFFFFFFFFu);
};

class CopyFov : public engine::Component {
public:
    engine::Ref<engine::Camera> source;
    engine::Ref<engine::Camera> destination;
    engine::Ref<engine::Transform> originTrans;
    engine::Ref<engine::Transform> originTransDisplayShelf;
    engine::Ref<engine::Transform> clientOfferTrans;

    void Start() override { time = 0.f; }
    void LateUpdate() override;

private:
    float cameraUpdate = 0.5f;
    float time = 0.f;
};

class FollowMainCamera : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> mainCam;
};

class CanvasMainCamera : public engine::Component {
public:
    float planeDistance = -1.f;
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::ui::Canvas> canvas;
};

#pragma once
// Keeps one camera's field of view in line with another's.

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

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

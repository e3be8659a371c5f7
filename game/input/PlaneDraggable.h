/*
 * Holds the settings, events and state of a drag between a start point and an end transform. The
 * plane is computed only in Init, which Awake calls, so Init has to run again after the start, end
 * or camera changes.
 */
#pragma once
// An object dragged across one plane.

#include <functional>
#include <optional>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

class PlaneDraggable : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> endPosition;
    engine::Vec3 startPosition{0, 0, 0};
    // Share of the remaining way back covered per frame, clamped to 0..1.
    float goBackPositionLerp = 0.35f;
    float snapDistance = 0.1f;
    engine::Vec3 offset{0, 0.1f, 0};
    bool teleportUnderFinger = true;
    engine::Vec2 teleportOffset{0, 0};
    // Receives the point on the plane before offset is added; a returned position snaps the object
    // there, an empty one does not. While set, snapDistance is ignored.
    std::function<std::optional<engine::Vec3>(engine::Vec3)> OnEvaluateSnap;
    engine::Event<> OnStartDragging;
    engine::Event<> OnDragged;
    engine::Event<> OnSnapped;
    engine::Event<> OnEndDragging;

    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Init();
    void StartDrag();
    bool isDragging() const { return dragging; }
    bool isSnapped() const { return snapped; }

private:
    engine::Camera* Cam();
    engine::Vec3 planePoint{0, 0, 0}, planeNormal{0, 0, 0};
    bool dragging = false, snapped = false, canDrag = true;
    engine::Vec3 startDragScreenOffset{0, 0, 0};
    // Refer to live subscriptions only between OnEnable and OnDisable.
    engine::EventToken startToken = 0, endToken = 0;
};

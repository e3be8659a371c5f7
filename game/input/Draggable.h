#pragma once
// Objects the player drags across a plane, and two small pointer-driven helpers.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

class Manipulable : public engine::Component {
public:
    engine::Ref<engine::GameObject> toEnableWhenDragging;
    engine::Event<> OnDragStart;
    engine::Event<bool> OnDragged;
    engine::Event<> OnDragEnd;
    static inline engine::Event<> OnGlobalDragStart;
    static inline engine::Event<bool> OnGlobalDragged;
    static inline engine::Event<> OnGlobalDragEnd;

    bool isDragging() const { return dragging && validDrag; }
    void OnEnable() override { validDrag = true; }
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

protected:
    bool dragging = false;
    bool validDrag = false;
};

class Draggable : public Manipulable {
public:
    struct SerializablePlane {
        engine::Vec3 position{0, 0, 0};
        engine::Vec3 normal{0, 0, 1};
        bool active = true;
    };
    SerializablePlane plane;
    float elasticity = 0.f;
    std::vector<SerializablePlane> planeConstraints;
    bool planesRelativeToStartPosition = true;
    engine::Ref<engine::Transform> overrideStartPosition;
    bool rotatePlanes = false;
    float maxDistanceToStartPosition = 0.f;
    bool noGlobalDragged = false;

    void Start() override;
    void Update() override;
    void Init();
    // One drag frame while the press that began on this object's collider is held.
    void DragFrame();
    engine::Vec3 GetStartPosition() const { return startPosition; }

private:
    engine::Ref<engine::Camera> cam;
    engine::Vec3 startPosition{0, 0, 0};
    engine::Vec3 startDragScreenOffset{0, 0, 0};
    bool pressedOnMe = false;
};

class PlaneDraggable : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> endPosition;
    engine::Vec3 startPosition{0, 0, 0};
    float goBackPositionLerp = 0.35f;
    float snapDistance = 0.1f;
    engine::Vec3 offset{0, 0.1f, 0};
    bool teleportUnderFinger = true;
    engine::Vec2 teleportOffset{0, 0};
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
    engine::EventToken startToken = 0, endToken = 0;
};

class MouseEnable : public engine::Component {
public:
    engine::Ref<engine::GameObject> enableWhenClick;
    engine::Ref<engine::GameObject> enbaleWhenNoClick;
    void Update() override;
};

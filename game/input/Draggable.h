#pragma once
// An object the player drags across a plane, within constraints.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/input/Manipulable.h"

namespace engine {
class Camera;
}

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

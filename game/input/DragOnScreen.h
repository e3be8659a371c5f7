/*
 * Holds the brush settings, the drag events and the state passed between Update and FixedUpdate.
 * Update only feeds the latch, and the movement itself happens in FixedUpdate, so both have to run
 * for a drag to begin. Other code can follow the drag through the events or by asking
 * GetDragPosition.
 */
#pragma once
// Moves a brush under the finger on a plane in front of the camera, tilting it with the smoothed velocity.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "foundation/helpers/CircularBuffer.h"
#include "game/input/Pointer.h"

namespace engine {
class Camera;
}

class DragOnScreen : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    bool dragOnUI = true;
    bool teleportUnderFinger = false;
    engine::Ref<engine::GameObject> brush;
    engine::Vec3 brushOffset{0, 0, 0};
    float brushDistToCam = 1.f;
    // The screen fraction that GetDragPosition reports as zero.
    engine::Vec2 dragCenter{0.5f, 0.5f};
    float resetPositionSpeed = 2.f;
    bool rotateOnDrag = true;
    engine::Vec3 brushDraggingRotation{0, 0, 0};
    bool relativeDrag = false;
    bool clamp = false;
    // Both limits are screen fractions, not pixels, and are only read when clamp is on.
    engine::Vec2 clampMin{0, 0};
    engine::Vec2 clampMax{1, 1};
    float brushRotationLerp = 0.1f;
    // Read once in Awake, so later changes have no effect. At a fixed step of 0.02 seconds, 16
    // samples cover 0.32 seconds.
    int brushRotationCircularBuffer = 16;
    float velocityToRotation = 10.f;
    engine::Vec2 maxBrushVelocityRotation{35, 35};

    engine::Event<> OnStartDrag;
    // Shared by all instances, unlike the other events here, which is why it passes the instance
    // along.
    static inline engine::Event<DragOnScreen*> OnForcedDrag;
    engine::Event<engine::Vec2> OnDrag;
    engine::Event<engine::Vec2> OnEndDrag;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override { latch.Update(); }

    bool isDragging() const;
    engine::Vec2 GetDragPosition();
    void Reset(bool blendPosition);
    void ForceValidateDrag();
    static engine::Vec2 ClampAngles(engine::Vec2 angles, engine::Vec2 max);
    engine::Vec3 ScreenClamp(const engine::Vec3& p);

private:
    engine::Camera* Cam();
    void PlaceUnderPointer();
    bool PlaneHit(engine::Vec2 screen, engine::Vec3& hit);

    engine::Vec2 lastDragPosition{0, 0};
    engine::Vec3 startDragScreenOffset{0, 0, 0};
    // Set by a press outside the UI or by ForceValidateDrag, and cleared once FixedUpdate sees the
    // release.
    bool validDrag = false;
    engine::Vec2 lastPosition{0, 0};
    engine::Vec3 defaultBrushPosition{0, 0, 0};
    engine::Quat defaultBrushRotation{1, 0, 0, 0};
    std::unique_ptr<Brae::Containers::CircularBuffer<engine::Vec2>> brushInstantVelocity;
    Pointer::Latch latch;
};

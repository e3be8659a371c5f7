/*
 * Holds the limits and the swipe state of an object whose turn is kept as two clamped angles.
 */
#pragma once
// A display object turned a little by swipes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

class SwipeRotate : public engine::Component {
public:
    float minRotationX = -21.f, maxRotationX = 21.f;
    float minRotationY = -21.f, maxRotationY = 21.f;
    // The angle for a swipe across the full screen width; 42 spans the whole default range from
    // -21 to 21.
    float sensitivity = 42.f;
    float minPixelsForDrag = 5.f;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    bool hasDragged() const { return dragged; }

private:
    void Apply();
    engine::Vec2 lastMousePos{-1, -1}, startDragMousePos{-1, -1};
    float rotationX = 0.f, rotationY = 0.f;
    bool dragged = false;
    engine::Quat defaultRotation{1, 0, 0, 0};
};

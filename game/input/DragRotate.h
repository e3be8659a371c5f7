/*
 * Declares the grab settings, the static drag events and the angles kept between drags. Because
 * the events are static and mostly carry no sender, a listener cannot tell which object was
 * turned.
 */
#pragma once
// Turns an object grabbed near its screen position (an eye being placed).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/input/DragOnScreen.h"
#include "game/input/Pointer.h"
#include "game/input/SphericalDrag.h"

class DragRotate : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    float sensitivity = 360.f;
    // Measured as a fraction of the screen width.
    float maxDistance = 0.09f;
    static inline engine::Event<> OnStartDrag;
    static inline engine::Event<float> OnDrag;
    static inline engine::Event<> OnEndDrag;

    void FixedUpdate() override;
    void Update() override { latch.Update(); }
    void OnDisable() override;
    void Init();
    bool isInitialized() const { return initialized; }

private:
    engine::Quat startRotation{1, 0, 0, 0};
    bool dragging = false;
    engine::Vec2 lastDragPosition{0, 0};
    // Summed over all drags and not cleared on a new press, so turning continues from the last
    // pose.
    engine::Vec3 rotation{0, 0, 0};
    bool initialized = false;
    Pointer::Latch latch;
};

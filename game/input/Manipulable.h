/*
 * Keeps the drag flags and events that draggable objects share. Per-object events have static
 * twins that serve all objects together, and derived classes overriding the update methods must
 * call these versions to keep the end of a drag working.
 */
#pragma once
// Base of objects the player picks up and moves with the pointer.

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

    // Clearing validDrag hides a running drag from callers without ending it.
    bool isDragging() const { return dragging && validDrag; }
    void OnEnable() override { validDrag = true; }
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

protected:
    bool dragging = false;
    bool validDrag = false;
};

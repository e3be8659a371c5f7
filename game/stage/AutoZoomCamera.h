#pragma once
// The field of view that fits a piece.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace engine {
class Camera;
}

class AutoZoomCamera {
public:
    static inline float minFov = 15.f;
    static inline float maxFov = 60.f;
    // Vertical field of view that fits the renderers under root; bounds gets the box measured.
    static float GetFov(engine::Camera* cam, engine::GameObject* root, bool fastBounds,
                        bool bakedSkinnedMeshes, engine::Bounds& bounds, uint32_t layers = 0xFFFFFFFFu);
};

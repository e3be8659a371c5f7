#pragma once
// Bounds of the mesh vertices under a transform, in world space.

#include "engine/math/Types.h"

namespace engine {
class Transform;
}

class BoundingBoxUtility {
public:
    // False when there is no mesh under the transform.
    static bool CalculateBoundingBox(engine::Transform* root, engine::Vec3& center, engine::Vec3& halfSize);
};

#pragma once
// A camera pose in one small record.

#include <memory>

#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

struct CameraSettings {
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 rotation{0, 0, 0};  // Euler degrees, each 0..360
    // 0 or less: the camera keeps its own, so a record that leaves them out changes only the pose.
    float fov = 0.f;
    float zNear = 0.f;
    float zFar = 0.f;
};

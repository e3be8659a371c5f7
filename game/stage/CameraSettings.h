#pragma once
// A camera pose in one small record, and the helpers that capture, apply, blend and tween it.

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

class CameraBlender {
public:
    static inline CameraSettings temp;

    static CameraSettings CaptureSettings(engine::Camera* cam);
    static void CaptureSettings(engine::Camera* cam, CameraSettings* results);
    static void ApplySettings(const CameraSettings& s, engine::Camera* cam, bool local);
    static engine::Vec3 LerpAngles(const engine::Vec3& a, const engine::Vec3& b, float t);
    static void LerpSettings(const CameraSettings& a, const CameraSettings& b, CameraSettings& results,
                             float lerp);
    static void LerpSettings(const CameraSettings& a, const CameraSettings& b, engine::Camera* cam,
                             float lerp);
    static engine::Tween TweenSettings(engine::Camera* cam, const CameraSettings& a, const CameraSettings& b,
                                       float duration, float delay, engine::Ease ease,
                                       const engine::Object* target);
};

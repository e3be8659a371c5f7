/*
 * Declares a set of static camera helpers that need no instance. CaptureSettings and ApplySettings
 * move values between a camera and a record, and the LerpSettings overloads write their blend to
 * either a record or a camera.
 */
#pragma once
// Captures, applies, interpolates and tweens camera settings.

#include <memory>
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/stage/CameraSettings.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

class CameraBlender {
public:
    // One scratch record for all cameras, used by the camera overload of LerpSettings; keep
    // nothing in it between calls.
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

#pragma once
// Which cameras glow, and how: the render system runs the device's glow over a camera's picture when
// that camera is listed here. Cameras are known by instance id, so a destroyed one is never touched.

#include <cstdint>

#include "engine/render/GlowSettings.h"

namespace engine {

class CameraGlow {
public:
    static void Set(int64_t cameraId, const GlowSettings& settings);
    static void Clear(int64_t cameraId);
    // Null when the camera does not glow.
    static const GlowSettings* Find(int64_t cameraId);
    static void ClearAll();
};

}  // namespace engine

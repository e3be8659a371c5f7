#pragma once
// Saves what a camera sees, or a centred part of it, as a PNG file: for store pictures and bug reports.

#include <string>

#include "engine/math/Rect.h"

namespace engine {
class Camera;
}

class ScreenCaptureUtility {
public:
    // The centred rectangle of these fractions of the screen.
    static bool CaptureScreen(engine::Camera* camera, float widthFraction, float heightFraction,
                              const std::string& path);
    static bool CaptureScreen(engine::Camera* camera, const engine::Rect& rect, const std::string& path);
    // Renders the camera into a target of the given size, reads `source` of it and writes the PNG.
    // Without a render device (a headless run) the picture is blank but still written.
    static bool Capture(engine::Camera& camera, int targetWidth, int targetHeight, int depth,
                        const engine::Rect& source, const std::string& path, bool withAlpha = false);
};

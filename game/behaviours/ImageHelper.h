#pragma once
// Texture resizing.

#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

class ImageHelper {
public:
    // Bilinear resize; premultiply stores red, green and blue times alpha.
    static std::shared_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D* source, int width,
                                                           int height, bool premultiply = true);
    // Resizes a PNG file; the file is replaced only once the new one is written.
    static bool ResizePNG(const std::string& file, int width, int height);
    static engine::Color PreMultiplyAlpha(const engine::Color& c) {
        return engine::Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    }
};

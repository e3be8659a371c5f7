#pragma once
// The glow on the GPU: bright parts copied out at reduced size, blurred across and down, and added back
// onto the framebuffer they came from. Needs the device's current context; made on first use.

#include <memory>

#include "engine/render/GlowSettings.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

class GlGlow {
public:
    GlGlow();
    ~GlGlow();
    GlGlow(const GlGlow&) = delete;
    GlGlow& operator=(const GlGlow&) = delete;

    // False when its shaders failed (logged once); the picture is then left as it was.
    bool IsReady() const;
    // Glows `viewport` of the framebuffer `fbo` and leaves it bound with that viewport and scissor.
    void Apply(unsigned fbo, const PixelRect& viewport, const GlowSettings& settings);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::detail

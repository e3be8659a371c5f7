#pragma once
// Fades a surface's colour between day and night when the studio light goes off and on.

#include "engine/core/Component.h"
#include "steps/decorating/GlowFade.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

class GlowNailLight : public engine::Component {
public:
    GlowFade fade;

    void Start() override;
    void LateUpdate() override;
    void OnLightOff() { fade.target_col = fade.night_col; }
    void OnLightOn() { fade.target_col = fade.day_col; }
    void LightOn();

private:
    // The renderer's own material and its colour property; none when it has neither colour.
    engine::Material* Surface(const char** property);
    bool started_ = false;
};

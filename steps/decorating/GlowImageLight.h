#pragma once
// Fades a picture's colour between day and night when the studio light goes off and on.

#include "engine/core/Component.h"
#include "steps/decorating/GlowFade.h"

namespace engine::ui {
class RawImage;
}

class GlowImageLight : public engine::Component {
public:
    GlowFade fade;

    void Start() override;
    void LateUpdate() override;
    void OnLightOff() { fade.target_col = fade.night_col; }
    void OnLightOn() { fade.target_col = fade.day_col; }
    void LightOn();

private:
    engine::ui::RawImage* Picture();
};

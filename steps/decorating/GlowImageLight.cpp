/*
 * Start takes the picture's colour as its day colour, and LateUpdate moves the picture toward the
 * target every frame. The switches only change that target, except LightOn, which also writes the
 * colour at once.
 */
#include "steps/decorating/GlowImageLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"

engine::ui::RawImage* GlowImageLight::Picture() {
    return GetComponentInChildren<engine::ui::RawImage>(true);
}

void GlowImageLight::Start() {
    engine::ui::RawImage* img = Picture();
    // Without a picture, the day colour is transparent black.
    fade.Init(img ? img->GetColor() : engine::Color(0, 0, 0, 0));
}

void GlowImageLight::LateUpdate() {
    if (GlowFade::NightKeyPressed()) OnLightOff();
    if (engine::ui::RawImage* img = Picture())
        img->SetColor(fade.Step(img->GetColor(), engine::Time::DeltaTime()));
}

void GlowImageLight::LightOn() {
    fade.target_col = fade.day_col;
    if (engine::ui::RawImage* img = Picture()) img->SetColor(fade.day_col);
}

ENGINE_TYPE(GlowImageLight, "GlowImageLight", engine::Component) {}

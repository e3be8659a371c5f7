/*
 * Derives a night colour from a day colour and steps the current colour toward the chosen target.
 */
#include "steps/decorating/GlowFade.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

void GlowFade::Init(const engine::Color& current) {
    day_col = current;
    engine::Colors::RGBToHSV(day_col, H, S, V);
    night_col = engine::Colors::HSVToRGB(H, S * 0.5f, V * 0.35f, true);
    night_col.a = 1.f;
    target_col = day_col;
    speed = 0.1f;
}

engine::Color GlowFade::Step(const engine::Color& current, float deltaTime) const {
    // At speed 0.1, a 0.02 s frame covers 0.2 of the remaining gap; 0.1 s or more lands on the
    // target.
    const float t = speed > 0.f ? std::clamp(deltaTime / speed, 0.f, 1.f) : 1.f;
    return engine::Colors::LerpUnclamped(current, target_col, t);
}

bool GlowFade::NightKeyPressed() {
    return engine::Application::IsDebugBuild() && engine::Input::GetKeyDown(engine::Key::F);
}

/*
 * Fades the colour of a renderer at or below this object. Surface looks up the material and its
 * colour property afresh on each use, Start takes the day colour from it, and LateUpdate steps it
 * toward the target.
 */
#include "steps/decorating/GlowNailLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

engine::Material* GlowNailLight::Surface(const char** property) {
    engine::Renderer* r = GetComponentInChildren<engine::Renderer>(true);
    engine::Material* m = r ? r->GetMaterial() : nullptr;
    // When both properties exist, _Color wins. The property name is written only when a material
    // is returned, so callers test the result first.
    if (m && m->HasProperty("_Color")) {
        *property = "_Color";
        return m;
    }
    if (m && m->HasProperty("_MainColor")) {
        *property = "_MainColor";
        return m;
    }
    engine::Log::Warning("GlowNailLight: no colour to fade on " + GetGameObject()->GetName());
    return nullptr;
}

void GlowNailLight::Start() {
    const char* property = nullptr;
    engine::Material* m = Surface(&property);
    fade.Init(m ? m->GetColor(property) : engine::Color(0, 0, 0, 0));
    started_ = true;
}

void GlowNailLight::LateUpdate() {
    if (GlowFade::NightKeyPressed()) OnLightOff();
    const char* property = nullptr;
    if (engine::Material* m = Surface(&property))
        m->SetColor(property, fade.Step(m->GetColor(property), engine::Time::DeltaTime()));
}

void GlowNailLight::LightOn() {
    fade.target_col = fade.day_col;
    const char* property = nullptr;
    // Before Start, day_col is still the default transparent black, and writing it would wipe out
    // the surface's real colour.
    if (started_)
        if (engine::Material* m = Surface(&property)) m->SetColor(property, fade.day_col);
}

ENGINE_TYPE(GlowNailLight, "GlowNailLight", engine::Component) {}

/*
 * Passes the glitter switch as 1 or 0 to the material of the renderer beside it; without a
 * renderer or material nothing happens.
 */
#include "steps/decorating/SplitMaskFlag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void SplitMaskFlag::ChangeGlitterChange(bool useGlitter) {
    if (auto* r = GetComponent<engine::Renderer>())
        if (engine::Material* m = r->GetMaterial()) m->SetFloat("_UseGlitterResult", useGlitter ? 1.f : 0.f);
}

ENGINE_TYPE(SplitMaskFlag, "SplitMaskFlag", engine::Component) {}

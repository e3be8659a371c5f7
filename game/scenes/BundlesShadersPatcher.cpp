/*
 * Looks up each material's shader by name in the shader library and assigns that name again.
 * PatchShaders applies this to the materials of an object's renderers; a material whose shader is
 * not found is logged and left as it was.
 */
#include "game/scenes/BundlesShadersPatcher.h"

#include <algorithm>
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Game {

void BundlesShadersPatcher::PatchShader(engine::Material* material) {
    if (!material) return;
    const std::string shader = material->GetShaderName();
    const engine::ShaderInfo* info = engine::ShaderLibrary::Find(shader);
    if (!info) {
        engine::Log::Error("Couldn't patch shader: " + shader +
                           " not found for material: " + material->GetName());
        return;
    }
    // Read before the shader is assigned, so the material's own queue can be put back whatever the
    // assignment does to it.
    int queue = material->GetRenderQueue();
    material->SetShaderName(shader);
    // A glow material takes its shader's own queue.
    material->SetRenderQueue(material->GetName() == "glow" ? info->renderQueue : queue);
}

void BundlesShadersPatcher::PatchShaders(engine::GameObject* root) {
    if (!root) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) {
        auto mats = r->GetSharedMaterials();
        for (engine::Material* m : mats)
            PatchShader(m);
        // A material shared by several renderers is patched once for each of them, with the same
        // shader name every time.
        r->SetSharedMaterials(mats);
    }
}

}  // namespace Game

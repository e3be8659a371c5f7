/*
 * Turns a level's template into a live piece placed under a parent. The copy is positioned and
 * given its shaders and blend shape before its sculptable mesh is prepared, and the mesh is handed
 * back through an optional pointer.
 */
#include "steps/sculpting/clay/LevelPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/Level.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "steps/sculpting/core/SculptableMesh.h"

engine::GameObject* LevelPiece::Create(Game::Level* level, engine::Transform* parent, int blendShapeIndex,
                                       float blendShapeValue, SculptableMesh** sculptable) {
    // Cleared first, so a caller reads null on the early return too.
    if (sculptable) *sculptable = nullptr;
    engine::GameObject* tmpl = level ? level->prefab.Get() : nullptr;
    if (!tmpl) {
        engine::Log::Error("The level has no piece template to bring in");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, parent);
    go->GetTransform()->SetLocalPosition(engine::Vec3(0.f));
    go->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    Game::BundlesShadersPatcher::PatchShaders(go);
    if (auto* smr = go->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        smr->SetBlendShapeWeight(blendShapeIndex, blendShapeValue);
    SculptableMesh* mesh = go->GetComponentInChildren<SculptableMesh>(true);
    if (mesh) {
        // The inflate mesh is assigned before Prepare, so it is already in place when Prepare
        // runs.
        mesh->m_inflateMesh = level->lipFillerMesh;
        mesh->Prepare();
    }
    if (sculptable) *sculptable = mesh;
    return go;
}

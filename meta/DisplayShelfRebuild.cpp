// The rebuild of a kept piece from its record folder: the level's piece with the stored head mesh and
// paint, and its parts back on their receivers.

#include <memory>

#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/items/ModelItem.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"
#include "meta/DisplayShelfUtility.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/TextureToFileUtility.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/ice/IceSculptMesh.h"

namespace {

using Game::Level;

// The copy holds its own reference to the bundle, so the bundle lives exactly as long as the piece.
void Hold(engine::GameObject* copy, engine::AssetBundle* bundle, const std::string& path,
          const std::string& name) {
    // The path and asset name are filled in before the bundle is handed over.
    auto* holder = copy->AddComponent<Game::ManageBundle>();
    holder->path = path;
    holder->assetName = name;
    holder->SetBundle(bundle);
}

// An ice piece is a plain copy of the level's ice prefab; nothing of the stored mesh, paint or
// parts is used. A level without that prefab gives null.
engine::GameObject* BuildIce(Level& level) {
    engine::GameObject* tmpl = level.icePrefab.Get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tmpl);
    engine::Transform* t = copy->GetTransform();
    if (t->GetChildCount() > 0) {
        engine::Transform* chunks = t->GetChild(0);
        for (int i = 0; i < chunks->GetChildCount(); ++i) {
            engine::GameObject* c = chunks->GetChild(i)->GetGameObject();
            // The first child groups the chunks. Those with an IceSculptMesh are switched on and
            // the others off, whatever state the prefab had them in.
            c->SetActive(c->GetComponent<IceSculptMesh>() != nullptr);
        }
    }
    return copy;
}

// The head's look: its material (or the named one of the shared bundle) with the level's mask and the
// stored paint.
std::shared_ptr<engine::Material> HeadMaterial(const LevelRecordData& record, Level& level,
                                               engine::Renderer* r, const std::string& folder) {
    engine::Material* base = r->GetSharedMaterial();
    // A record that names no material keeps the renderer's own. The same happens, with a logged
    // error, when the shared bundle or the named material is not there.
    if (!record.headMaterialBundleName.empty()) {
        const Game::GameManager* gm = Game::GameManager::inst;
        engine::AssetBundle* shared = gm ? gm->GetSharedBundle() : nullptr;
        if (auto* named =
                shared ? shared->LoadAsset<engine::Material>(record.headMaterialBundleName) : nullptr)
            base = named;
        else
            engine::Log::Error("No head material named {} in the shared bundle",
                               record.headMaterialBundleName);
    }
    // With no material to start from the renderer is left alone, and the null result tells
    // AttachParts to go without a clay material.
    if (!base) return nullptr;
    // The textures go onto a copy, since the base belongs to the prefab or the shared bundle and
    // others may be using it.
    auto m = std::make_shared<engine::Material>(*base);
    // The mask comes from the level, not from the record folder; a level without a head part
    // leaves the base material's mask.
    if (Level::PartInfo* head = level.GetPart(Game::BodyPart::Head))
        m->SetTexture("_Mask", head->paintMask.Get());
    // The stored paint is read from paint.png in the record's folder.
    m->SetTexture("_Paint",
                  TextureToFileUtility::LoadTextureFromFile(engine::Paths::Combine(folder, "paint.png")));
    m->SetTexture("_BumpMap", nullptr);
    r->SetSharedMaterial(m);
    return m;
}

void AttachParts(const LevelRecordData& record, engine::GameObject* parent,
                 const std::shared_ptr<engine::Material>& head, const std::string& folder) {
    std::shared_ptr<engine::Material> clay;
    if (head) {
        // The parts share one material: the head's look, mask included, but without the paint,
        // which was made for the head. It is a second copy, so clearing the paint here does not
        // strip it from the head.
        clay = std::make_shared<engine::Material>(*head);
        clay->SetTexture("_Paint", nullptr);
    }
    // Each entry is one stored part, decoded and then placed in the order of the record. An empty
    // list leaves the piece without parts.
    for (const auto& v : record.body) {
        const RepeatCustomerBodyData b = RepeatCustomerBodyData::FromJson(v);
        RepairSculptureUtility::PlaceKeptPart(parent, b, clay, folder);
    }
}

// Copies the level's prefab, puts the stored head mesh on it, places it under the parent, and then
// adds material and parts. The material comes before the parts because theirs is derived from it.
engine::GameObject* BuildSculpted(const LevelRecordData& record, Level& level, engine::GameObject* parent,
                                  const std::string& folder) {
    engine::GameObject* tmpl = level.prefab.Get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tmpl);
    Game::BundlesShadersPatcher::PatchShaders(copy);
    // Blend shape 0 is set to no weight, so the copy starts without that deformation.
    if (auto* skin = copy->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        skin->SetBlendShapeWeight(0, 0.f);
    SculptableMesh* sculpt = copy->GetComponentInChildren<SculptableMesh>(true);
    if (sculpt) {
        // The inflate mesh is set before Prepare, so it is already in place when the sculpt mesh
        // is prepared.
        sculpt->m_inflateMesh = level.lipFillerMesh.Get();
        sculpt->Prepare();
        // When no stored mesh comes back, the piece keeps the shape it has and the rebuild goes
        // on.
        if (std::shared_ptr<engine::Mesh> mesh =
                MeshSerializationUtility::LoadMeshData(engine::Paths::Combine(folder, "head.mesh"))) {
            if (auto* f = sculpt->GetComponent<engine::MeshFilter>()) f->SetSharedMesh(mesh);
            if (auto* c = sculpt->GetComponent<engine::MeshCollider>()) c->sharedMesh = mesh.get();
        }
    }
    copy->GetTransform()->SetParent(parent ? parent->GetTransform() : nullptr, false);
    // The piece sits unrotated at the parent's origin, or at the world's when there is no parent.
    // The scale is not set here.
    copy->GetTransform()->SetLocalPosition(engine::Vec3(0.f));
    copy->GetTransform()->SetLocalEulerAngles(engine::Vec3(0.f));
    std::shared_ptr<engine::Material> head;
    // Without a sculpt mesh or its renderer, head stays null, and the parts are placed with no
    // clay material.
    if (auto* r = sculpt ? sculpt->GetComponent<engine::MeshRenderer>() : nullptr)
        head = HeadMaterial(record, level, r, folder);
    // The parts are given the parent as their root when there is one, otherwise the copy itself.
    AttachParts(record, parent ? parent : copy, head, folder);
    return copy;
}

}  // namespace

// Checks the record, loads its level and builds the piece by mode: 0 is sculpted, 1 is ice, and 2,
// for example, is refused. The result is null on failure. The bundle from the load must be
// accounted for on each way out: Hold ties it to a finished piece, and AddRef with -1 gives it
// back when there is none.
engine::GameObject* DisplayShelfUtility::CreateSculpt(const LevelRecordData& record,
                                                      engine::GameObject* parent) {
    if (record.levelMode != 0 && record.levelMode != 1) {
        engine::Log::Error("!!!!!!!!!!!!!!!!!!!!!!!!!1LevelMode is not Sculpt");
        return nullptr;
    }
    // A key that is not a record key is refused (logged) before any file is read.
    const auto folder = RecordFolder(record.savekey);
    if (!folder) return nullptr;
    Game::GameManager* gm = Game::GameManager::inst;
    engine::AssetBundle* bundle = nullptr;
    // The bundle comes back through the second argument and may be set even when no level is
    // found, which is why the failure branch checks it separately.
    Level* level = gm ? gm->LoadLevelBundle(record.levelResource, bundle) : nullptr;
    if (!level) {
        engine::Log::Error("Couldn't load level bundle:" + record.levelResource);
        if (bundle) Game::ManageBundle::AddRef(bundle, -1);
        return nullptr;
    }
    // A null here means the level lacks the prefab for its mode.
    engine::GameObject* piece =
        record.levelMode == 1 ? BuildIce(*level) : BuildSculpted(record, *level, parent, *folder);
    if (piece)
        Hold(piece, bundle, ModelItem::GetAssetBundlePath(record.levelResource), record.levelResource);
    else
        Game::ManageBundle::AddRef(bundle, -1);
    return piece;
}

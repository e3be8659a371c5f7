// The repair visit's rebuild of a stored piece: template, head mesh and paint, the parts left on it, and
// the blot.

#include <fmt/format.h>

#include <filesystem>

#include "engine/content/AssetBundle.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/paint/Decal.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/input/Draggable.h"
#include "game/items/ModelItem.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/TextureToFileUtility.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace {

void SetLocal(engine::Transform* t, const engine::Vec3& pos, const engine::Vec3& euler,
              const engine::Vec3& scale) {
    t->SetLocalPosition(pos);
    t->SetLocalRotation(engine::Quaternion::Euler(euler));
    t->SetLocalScale(scale);
}

// Gives null when Confined refuses the stored path or the file does not load; both callers then
// leave the mesh that is already there.
std::shared_ptr<engine::Mesh> LoadStoredMesh(const std::string& stored, const std::string& folder) {
    auto path = RepeatCustomerData::Confined(stored, folder);
    return path ? MeshSerializationUtility::LoadMeshData(*path) : nullptr;
}

// A mesh on the object's filter, else on its skinned renderer; the collider follows.
void PutMesh(engine::GameObject* go, const std::shared_ptr<engine::Mesh>& mesh, bool searchChildren) {
    // The head is set with searchChildren off, so a mesh parented below it is not picked by
    // mistake; a kept part is searched downwards because its mesh may sit on a child.
    auto* filter = searchChildren ? go->GetComponentInChildren<engine::MeshFilter>(true)
                                  : go->GetComponent<engine::MeshFilter>();
    auto* skinned = searchChildren ? go->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)
                                   : go->GetComponent<engine::SkinnedMeshRenderer>();
    if (filter)
        filter->SetSharedMesh(mesh);
    else if (skinned)
        skinned->SetSharedMesh(mesh);
    auto* collider = searchChildren ? go->GetComponentInChildren<engine::MeshCollider>(true)
                                    : go->GetComponent<engine::MeshCollider>();
    if (collider) collider->SetSharedMesh(mesh.get());
}

// The head's own material copy: the level's paint mask, the stored paint, no bump map.
std::shared_ptr<engine::Material> HeadMaterial(engine::Renderer* rend, const RepeatCustomerData& record,
                                               Game::Level* level) {
    engine::Material* base = rend->GetSharedMaterial();
    Game::GameManager* gm = Game::GameManager::inst;
    // The stored name wins only when the shared bundle can load it; without a manager, bundle or
    // asset the renderer's current material stays the base.
    if (!record.headMaterialBundleName.empty() && gm)
        if (engine::AssetBundle* shared = gm->GetSharedBundle())
            if (auto* m = shared->LoadAsset<engine::Material>(record.headMaterialBundleName)) {
                // Patched before the copy below is made, so that the copy carries the patched
                // shader.
                Game::BundlesShadersPatcher::PatchShader(m);
                base = m;
            }
    // The textures go on a copy because base may be used by other renderers or be the bundle's own
    // asset. With no base at all, a plain Sculpt/Paint material stands in.
    auto own =
        base ? std::make_shared<engine::Material>(*base) : std::make_shared<engine::Material>("Sculpt/Paint");
    Game::Level::PartInfo* part = level->GetPart(Game::BodyPart::Head);
    own->SetTexture("_Mask", part ? static_cast<engine::Texture*>(part->paintMask.Get()) : nullptr);
    // When the path is refused or the picture does not load, _Paint stays as it was copied from
    // base.
    if (auto path = RepeatCustomerData::Confined(record.headPaintTexturePath))
        if (auto paint = TextureToFileUtility::LoadTextureFromFile(*path)) own->SetTexture("_Paint", paint);
    own->SetTexture("_BumpMap", nullptr);
    rend->SetSharedMaterial(own);
    return own;
}

// Receivers are matched by exact object name and the first match wins, so names need to be
// distinct under root for a part to reach its own socket.
SnapReceiver* ReceiverNamed(engine::GameObject* root, const std::string& name) {
    for (SnapReceiver* r : root->GetComponentsInChildren<SnapReceiver>(true))
        if (r->GetGameObject()->GetName() == name) return r;
    return nullptr;
}

// Only "pants" is matched in any letter case: "BluePants" keeps its look, while "football" in
// lower case does not match "Football" and is given the skin.
bool KeepsOwnLook(const std::string& objectName) {
    return engine::ToLowerAscii(objectName).find("pants") != std::string::npos ||
           objectName.find("BustModel") != std::string::npos ||
           objectName.find("Football") != std::string::npos;
}

void DressPart(engine::GameObject* part, const SnapReceiver& receiver,
               const std::shared_ptr<engine::Material>& skin) {
    // Tags are matched as lower-case substrings with "ear" tested first, so a tag holding both
    // words is treated as an ear. Any other tag leaves the part as its bundle made it.
    const std::string tag = engine::ToLowerAscii(receiver.snapTag);
    if (tag.find("ear") != std::string::npos) {
        if (auto* r = part->GetComponentInChildren<engine::MeshRenderer>(true); r && skin)
            r->SetSharedMaterial(skin);
    } else if (tag.find("body") != std::string::npos) {
        for (engine::Renderer* r : part->GetComponentsInChildren<engine::Renderer>(true))
            if (skin && !KeepsOwnLook(r->GetGameObject()->GetName())) r->SetSharedMaterial(skin);
        // Whole objects are switched off, not just their Draggable, so they also stop being drawn.
        // This happens even when there is no skin to apply.
        for (Draggable* d : part->GetComponentsInChildren<Draggable>(true))
            d->GetGameObject()->SetActive(false);
    }
}

}  // namespace

// Puts one stored part back on its receiver. The receiver and the model are both obtained before
// anything is moved, so a null return leaves the receiver's pose untouched.
engine::GameObject* RepairSculptureUtility::PlaceKeptPart(engine::GameObject* root,
                                                          const RepeatCustomerBodyData& b,
                                                          const std::shared_ptr<engine::Material>& skin,
                                                          const std::string& meshFolder) {
    SnapReceiver* receiver = ReceiverNamed(root, b.snapReceiverName);
    if (!receiver) return nullptr;
    engine::GameObject* part = RepairSculptureUtility::LoadModel(b);
    if (!part) return nullptr;
    SetLocal(receiver->GetTransform(), b.snapReceiverLocalPosition, b.snapReceiverLocalEulerAngles,
             b.snapReceiverLocalScale);
    // Parented before its own pose is set, because the stored model values are local to the
    // receiver.
    part->GetTransform()->SetParent(receiver->GetTransform(), false);
    SetLocal(part->GetTransform(), b.modelLocalPosition, b.modelLocalEulerAngles, b.modelLocalScale);
    // A rebuilt part is not picked up again.
    if (auto* c = part->GetComponentInChildren<engine::Collider>(true)) c->SetEnabled(false);
    DressPart(part, *receiver, skin);
    // An empty path means no reshaped mesh was saved for this part, and it keeps the one from its
    // bundle.
    if (!b.modelSaveMeshPath.empty())
        if (auto mesh = LoadStoredMesh(b.modelSaveMeshPath, meshFolder)) PutMesh(part, mesh, true);
    // The search above disables a single collider; hair can carry several mesh colliders, so here
    // they are all turned off.
    if (receiver->snapTag == "Hair")
        for (auto* c : part->GetComponentsInChildren<engine::MeshCollider>(true))
            c->SetEnabled(false);
    return part;
}

// Builds the piece from the first stored record: template, head mesh, head material, kept parts,
// then the blot. Returns null without creating anything if the record, template or root is
// missing; a template with no SculptableMesh still yields a piece, but without skin or blot.
engine::GameObject* RepairSculptureUtility::RebuildSculpture(Game::Level* level, engine::GameObject* root) {
    const RepeatCustomerData* record = GetRepeatCustomerData();
    engine::GameObject* tmpl = level ? level->prefab.Get() : nullptr;
    if (!record || !tmpl || !root) {
        engine::Log::Error(!record ? "RepeatCustomer => no stored piece to rebuild"
                                   : "RepeatCustomer => no piece template or root to rebuild on");
        return nullptr;
    }
    // The piece has to hang under root before the parts are placed, since PlaceKeptPart looks for
    // receivers from root.
    engine::GameObject* piece = engine::Instantiate(tmpl, root->GetTransform());
    piece->SetName(tmpl->GetName());
    Game::BundlesShadersPatcher::PatchShaders(piece);
    // Position and rotation are zeroed against root, while the scale is passed back unchanged to
    // keep the template's size.
    SetLocal(piece->GetTransform(), engine::Vec3(0.f), engine::Vec3(0.f),
             piece->GetTransform()->GetLocalScale());
    // The count check keeps index 0 from being set on a mesh that has no blend shapes.
    if (auto* skinned = piece->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        if (skinned->GetSharedMesh() && skinned->GetSharedMesh()->GetBlendShapeCount() > 0)
            skinned->SetBlendShapeWeight(0, 0.f);
    SculptableMesh* sculpt = piece->GetComponentInChildren<SculptableMesh>(true);
    if (sculpt) {
        sculpt->m_inflateMesh = level->lipFillerMesh.Get();
        sculpt->Prepare();
        // The stored shape goes on after Prepare; if it cannot be loaded, the head stays as the
        // template has it.
        if (auto head = LoadStoredMesh(record->headMeshSavePath, RepeatCustomerDB::Folder()))
            PutMesh(sculpt->GetGameObject(), head, false);
    }
    engine::Renderer* rend = sculpt ? sculpt->GetGameObject()->GetComponent<engine::Renderer>() : nullptr;
    std::shared_ptr<engine::Material> skin;
    if (rend) {
        // HeadMaterial has already put its material on the head, so this second copy is what the
        // ears and body share. Clearing _Paint on the first one would wipe the head's painting;
        // leaving it here would repeat that painting on the parts.
        skin = std::make_shared<engine::Material>(*HeadMaterial(rend, *record, level));
        skin->SetTexture("_Paint", nullptr);
    }
    // Outside debug, record 1 comes back with all its parts and a blot, record 2 with parts left
    // off and no blot, and later ids with both. In debug each record gets both.
    const bool allParts = record->id == 1 && !DebugRepeatCustomer;
    for (const RepeatCustomerBodyData& b : allParts ? record->body : RepeatCustomerHitBody())
        PlaceKeptPart(root, b, skin, RepeatCustomerDB::Folder());
    if (sculpt && (record->id != 2 || DebugRepeatCustomer)) AddSculptDecal(sculpt);
    return piece;
}

// The number is padded to three digits: 2 gives "sculpt_decal_002", which is also the resource
// name under "repair/".
std::string RepairSculptureUtility::DecalName(int n) {
    return fmt::format("sculpt_decal_{:03}", n);
}

engine::GameObject* RepairSculptureUtility::AddSculptDecal(SculptableMesh* mesh) {
    // Values 1 to 4 are used as they stand. Range leaves out its upper bound, so (1, 5) also
    // yields 1 to 4.
    int n = ABTest2_8_0::blotIndex;
    // Only four blots exist: any other number picks one of them, as -1 does.
    if (n < 1 || n > 4) n = engine::Random::Range(1, 5);
    // The locator is an ancestor of the mesh, and the blot is parented there instead of to the
    // mesh itself.
    engine::Transform* locator = mesh ? FindHeadLocator(mesh->GetTransform()) : nullptr;
    if (!locator) {
        engine::Log::Error("tHeadLocator is null");
        return nullptr;
    }
    const std::string name = DecalName(n);
    auto* tmpl = engine::Resources::Load<engine::GameObject>("repair/" + name);
    if (!tmpl) {
        engine::Log::Error("RepeatCustomer => no blot resource " + name);
        return nullptr;
    }
    engine::GameObject* blot = engine::Instantiate(tmpl, locator);
    blot->SetName(name);
    SetLocal(blot->GetTransform(), engine::Vec3(0.f), engine::Vec3(0.f), engine::Vec3(1.f));
    // The projector's receivers are narrowed to the sculpted mesh's object, so the blot is not
    // meant for the parts around it.
    if (auto* projector = blot->GetComponentInChildren<engine::DecalProjector>(true))
        projector->receivers = {engine::Ref<engine::GameObject>(mesh->GetGameObject())};
    return blot;
}

engine::GameObject* RepairSculptureUtility::LoadModel(const RepeatCustomerBodyData& part) {
    // Only the bundle's own name is kept: a stored folder may be another install's or point elsewhere.
    const std::string bundleName = std::filesystem::path(part.modelBundlePath).filename().string();
    // A stored "old/place/hat" is reduced to "hat" and resolved again by ModelItem. With no bundle
    // name the path stays empty, and PlaceKeptPart stops if no model comes back.
    const std::string path = bundleName.empty() ? std::string() : ModelItem::GetAssetBundlePath(bundleName);
    return ModelItem::InstantiateFromBundle(path, part.modelBundleName);
}

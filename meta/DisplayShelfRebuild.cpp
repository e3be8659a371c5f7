// The rebuild of a kept piece from its record folder: the level's piece with the stored head mesh and
// paint, and its parts back on their receivers.

#include <memory>

#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StringCase.h"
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
#include "game/input/Draggable.h"
#include "game/items/ModelItem.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/SnapReceiver.h"
#include "meta/DisplayShelfUtility.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepeatCustomerBodyData.h"
#include "steps/sculpting/clay/TextureToFileUtility.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/ice/IceSculptMesh.h"

namespace {

using Game::Level;

// The copy holds its own reference to the bundle, so the bundle lives exactly as long as the piece.
void Hold(engine::GameObject* copy, engine::AssetBundle* bundle, const std::string& path,
          const std::string& name) {
    auto* holder = copy->AddComponent<Game::ManageBundle>();
    holder->path = path;
    holder->assetName = name;
    holder->SetBundle(bundle);
}

engine::GameObject* BuildIce(Level& level) {
    engine::GameObject* tmpl = level.icePrefab.Get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tmpl);
    engine::Transform* t = copy->GetTransform();
    if (t->GetChildCount() > 0) {
        engine::Transform* chunks = t->GetChild(0);
        for (int i = 0; i < chunks->GetChildCount(); ++i) {
            engine::GameObject* c = chunks->GetChild(i)->GetGameObject();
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
    if (!base) return nullptr;
    auto m = std::make_shared<engine::Material>(*base);
    if (Level::PartInfo* head = level.GetPart(Game::BodyPart::Head))
        m->SetTexture("_Mask", head->paintMask.Get());
    m->SetTexture("_Paint",
                  TextureToFileUtility::LoadTextureFromFile(engine::Paths::Combine(folder, "paint.png")));
    m->SetTexture("_BumpMap", nullptr);
    r->SetSharedMaterial(m);
    return m;
}

engine::GameObject* LoadPart(const RepeatCustomerBodyData& b) {
    engine::AssetBundle* bundle = Game::ManageBundle::LoadFromFile(b.modelBundlePath);
    if (!bundle) {
        engine::Log::Error("Couldn't load bundle at: " + b.modelBundlePath);
        return nullptr;
    }
    engine::GameObject* source = bundle->LoadAsset<engine::GameObject>(b.modelBundleName);
    if (!source) {
        engine::Log::Error("Couldn't load asset from bundle: " + b.modelBundlePath +
                           " named: " + b.modelBundleName);
        Game::ManageBundle::AddRef(bundle, -1);
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source);
    Game::BundlesShadersPatcher::PatchShaders(copy);
    Hold(copy, bundle, b.modelBundlePath, b.modelBundleName);
    return copy;
}

SnapReceiver* ReceiverNamed(engine::GameObject* root, const std::string& name) {
    for (SnapReceiver* r : root->GetComponentsInChildren<SnapReceiver>(true))
        if (r->GetGameObject()->GetName() == name) return r;
    return nullptr;
}

void Place(engine::Transform* t, engine::Vec3 pos, engine::Vec3 euler, engine::Vec3 scale) {
    t->SetLocalPosition(pos);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(scale);
}

// Body parts wear the head's clay without its paint; their trousers, busts and balls keep their own.
void DressPart(engine::GameObject* part, const std::string& tag,
               const std::shared_ptr<engine::Material>& clay) {
    if (tag.find("ear") != std::string::npos) {
        if (auto* r = part->GetComponentInChildren<engine::MeshRenderer>(true)) r->SetSharedMaterial(clay);
    } else if (tag.find("body") != std::string::npos) {
        for (engine::Renderer* r : part->GetComponentsInChildren<engine::Renderer>(true)) {
            const std::string& n = r->GetGameObject()->GetName();
            if (engine::ToLowerAscii(n).find("pants") != std::string::npos ||
                n.find("BustModel") != std::string::npos || n.find("Football") != std::string::npos)
                continue;
            r->SetSharedMaterial(clay);
        }
        for (Draggable* d : part->GetComponentsInChildren<Draggable>(true))
            d->GetGameObject()->SetActive(false);
    }
}

void SwapPartMesh(engine::GameObject* part, const std::string& path) {
    std::shared_ptr<engine::Mesh> mesh = MeshSerializationUtility::LoadMeshData(path);
    if (!mesh) return;
    if (auto* f = part->GetComponentInChildren<engine::MeshFilter>(true))
        f->SetSharedMesh(mesh);
    else if (auto* s = part->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        s->SetSharedMesh(mesh);
    if (auto* c = part->GetComponentInChildren<engine::MeshCollider>(true)) c->sharedMesh = mesh.get();
}

void AttachParts(const LevelRecordData& record, engine::GameObject* parent,
                 const std::shared_ptr<engine::Material>& head) {
    std::shared_ptr<engine::Material> clay;
    if (head) {
        clay = std::make_shared<engine::Material>(*head);
        clay->SetTexture("_Paint", nullptr);
    }
    for (const auto& v : record.body) {
        const RepeatCustomerBodyData b = RepeatCustomerBodyData::FromJson(v);
        SnapReceiver* receiver = ReceiverNamed(parent, b.snapReceiverName);
        if (!receiver) continue;
        engine::GameObject* part = LoadPart(b);
        if (!part) continue;
        Place(receiver->GetTransform(), b.snapReceiverLocalPosition, b.snapReceiverLocalEulerAngles,
              b.snapReceiverLocalScale);
        part->GetTransform()->SetParent(receiver->GetTransform(), false);
        Place(part->GetTransform(), b.modelLocalPosition, b.modelLocalEulerAngles, b.modelLocalScale);
        if (auto* c = part->GetComponentInChildren<engine::Collider>(true)) c->SetEnabled(false);
        if (clay) DressPart(part, engine::ToLowerAscii(receiver->snapTag), clay);
        if (!b.modelSaveMeshPath.empty()) SwapPartMesh(part, b.modelSaveMeshPath);
    }
}

engine::GameObject* BuildSculpted(const LevelRecordData& record, Level& level, engine::GameObject* parent,
                                  const std::string& folder) {
    engine::GameObject* tmpl = level.prefab.Get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tmpl);
    Game::BundlesShadersPatcher::PatchShaders(copy);
    if (auto* skin = copy->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        skin->SetBlendShapeWeight(0, 0.f);
    SculptableMesh* sculpt = copy->GetComponentInChildren<SculptableMesh>(true);
    if (sculpt) {
        sculpt->m_inflateMesh = level.lipFillerMesh.Get();
        sculpt->Prepare();
        if (std::shared_ptr<engine::Mesh> mesh =
                MeshSerializationUtility::LoadMeshData(engine::Paths::Combine(folder, "head.mesh"))) {
            if (auto* f = sculpt->GetComponent<engine::MeshFilter>()) f->SetSharedMesh(mesh);
            if (auto* c = sculpt->GetComponent<engine::MeshCollider>()) c->sharedMesh = mesh.get();
        }
    }
    copy->GetTransform()->SetParent(parent ? parent->GetTransform() : nullptr, false);
    copy->GetTransform()->SetLocalPosition(engine::Vec3(0.f));
    copy->GetTransform()->SetLocalEulerAngles(engine::Vec3(0.f));
    std::shared_ptr<engine::Material> head;
    if (auto* r = sculpt ? sculpt->GetComponent<engine::MeshRenderer>() : nullptr)
        head = HeadMaterial(record, level, r, folder);
    AttachParts(record, parent ? parent : copy, head);
    return copy;
}

}  // namespace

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
    Level* level = gm ? gm->LoadLevelBundle(record.levelResource, bundle) : nullptr;
    if (!level) {
        engine::Log::Error("Couldn't load level bundle:" + record.levelResource);
        if (bundle) Game::ManageBundle::AddRef(bundle, -1);
        return nullptr;
    }
    engine::GameObject* piece =
        record.levelMode == 1 ? BuildIce(*level) : BuildSculpted(record, *level, parent, *folder);
    if (piece)
        Hold(piece, bundle, ModelItem::GetAssetBundlePath(record.levelResource), record.levelResource);
    else
        Game::ManageBundle::AddRef(bundle, -1);
    return piece;
}

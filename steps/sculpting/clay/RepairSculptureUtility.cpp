/*
 * Keeps the records of finished pieces that can return for repair, and turns a live piece into
 * such a record. Hooks set at start-up tie it to the game: when a piece is kept, RecordFinished
 * drops the record that was ready, then RecordPiece writes the head mesh, paint and parts and adds
 * a new one. Readers reach the store through SculptDB, which loads it on first use. A repair visit
 * works from the first record, whose parts split into a miss list for the player to put back and a
 * hit list for the rebuild to place. ResetModelPosition moves a snapped part to its stored pose.
 */
#include "steps/sculpting/clay/RepairSculptureUtility.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/GameManager.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/Customers.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/TextureToFileUtility.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace {

// An empty optional means "not loaded yet", which differs from a loaded store with no records.
// Being local to the function, it is built on first use whatever order globals are initialised in.
std::optional<RepeatCustomerDB>& Store() {
    static std::optional<RepeatCustomerDB> db;
    return db;
}

void RecordFinished(engine::GameObject* piece) {
    if (!ABTest2_8_0::IsRepairSculpture() || !RepairSculptureUtility::CanRecordRegularCustomer()) return;
    Game::GameManager* gm = Game::GameManager::inst;
    Game::LevelData* data = gm ? gm->GetLevelData() : nullptr;
    if (!data) return;
    // The record that was ready is removed before the new piece goes in, so the removal cannot
    // fall on the piece just finished.
    if (RepairSculptureUtility::RepeatCustomerReady()) RepairSculptureUtility::FinishRepeatCustomer();
    // A negative loaded index is stored as 0.
    RepairSculptureUtility::RecordPiece(piece, data->name, std::max(0, gm->GetLoadedLevelIndex()),
                                        data->levelResource);
}

// This file is linked whenever the level build asks RepeatCustomerReady, so the hooks are always there.
const bool kHookInstalled = [] {
    // These are plain assignments, so assigning one of these hooks elsewhere later would replace
    // the handler set here.
    SnapReceiver::ResetModelPosition = &RepairSculptureUtility::ResetModelPosition;
    // The flag is read on each call, so switching DebugRepeatCustomer at run time takes effect.
    ABTest2_8_0::DebugRepeatCustomerSource = [] { return RepairSculptureUtility::DebugRepeatCustomer; };
    Game::Customers::OnPieceKept = &RecordFinished;
    Game::Customers::RebuildRepairPiece = [](engine::GameObject* under) -> engine::GameObject* {
        Game::GameManager* gm = Game::GameManager::inst;
        return gm ? RepairSculptureUtility::RebuildSculpture(gm->GetLevel(), under) : nullptr;
    };
    return true;
}();

// A mesh the part shows now: its filter's, else a baked copy of its skinned one.
std::shared_ptr<engine::Mesh> CurrentMesh(engine::GameObject* go) {
    // This hands out the live mesh, so editing the result would change the part on screen; the
    // baked mesh below is a separate copy. A filter without a mesh falls through to the skinned
    // renderer.
    if (auto* f = go->GetComponentInChildren<engine::MeshFilter>())
        if (f->GetSharedMeshPtr()) return f->GetSharedMeshPtr();
    if (auto* s = go->GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
        auto baked = std::make_shared<engine::Mesh>();
        s->BakeMesh(*baked);
        return baked;
    }
    return nullptr;
}

std::string MaterialBundleName(const engine::Material* m) {
    if (!m) return "";
    const std::string& n = m->GetName();
    // Whatever follows ".mat" is cut: "Clay.mat (Instance)" becomes "Clay.mat". A name without it
    // gives an empty string, and HeadMaterial then keeps the renderer's own material.
    const size_t at = n.find(".mat");
    return at == std::string::npos ? "" : n.substr(0, at + 4);
}

}  // namespace

RepeatCustomerDB& RepairSculptureUtility::SculptDB() {
    (void)kHookInstalled;
    auto& db = Store();
    if (!db) db = RepeatCustomerDB::Load();
    // Copied on each access, because the flag may have changed since the store was loaded.
    db->debug = DebugRepeatCustomer;
    return *db;
}

// Drops the copy in memory, so the next SculptDB call loads again. Pointers obtained from
// GetRepeatCustomerData are dead after this.
void RepairSculptureUtility::Forget() {
    Store().reset();
}

void RepairSculptureUtility::Reset() {
    // Leaves an empty store in place instead of none, so SculptDB does not load the saved one
    // again until Forget is called.
    Store() = RepeatCustomerDB{};
    canRecordRegularCustomer = false;
}

bool RepairSculptureUtility::RepeatCustomerReady() {
    return SculptDB().RepeatCustomerReady;
}

// The pointer leads into the store and is null when there is no record; do not hold it across a
// call that adds, removes or resets records.
RepeatCustomerData* RepairSculptureUtility::GetRepeatCustomerData() {
    return SculptDB().GetFirstData();
}

std::vector<RepeatCustomerBodyData> RepairSculptureUtility::RepeatCustomerAllBody() {
    if (RepeatCustomerData* d = GetRepeatCustomerData()) return d->body;
    engine::Log::Info("tAllModel is null");
    return {};
}

void RepairSculptureUtility::RepeatCustomerAddData(RepeatCustomerData data) {
    SculptDB().AddData(std::move(data));
}

void RepairSculptureUtility::FinishRepeatCustomer() {
    SculptDB().RemoveFirstData();
}

void RepairSculptureUtility::SetCanRecordRegularCustomer(bool on) {
    canRecordRegularCustomer = on;
    engine::Log::Info("RepeatCustomer => canRecordRegularCustomer = {}", on ? "True" : "False");
}

std::vector<RepeatCustomerBodyData> RepairSculptureUtility::RepeatCustomerMissBody() {
    std::vector<RepeatCustomerBodyData> out;
    for (const RepeatCustomerBodyData& b : RepeatCustomerAllBody()) {
        // Takes the first three eligible parts in stored order. From BodySnap, eye, a "glow"
        // bundle, hat, nose and ear it picks eye, hat and nose.
        if (out.size() >= 3) break;
        if (b.snapReceiverName != "BodySnap" && b.modelBundleName.find("glow") == std::string::npos)
            out.push_back(b);
    }
    return out;
}

std::vector<RepeatCustomerBodyData> RepairSculptureUtility::RepeatCustomerHitBody() {
    const std::vector<RepeatCustomerBodyData> miss = RepeatCustomerMissBody();
    std::vector<RepeatCustomerBodyData> out;
    size_t next = 0;
    // The parts to put back are a prefix-ordered pick of the list: skip each one as it comes.
    for (const RepeatCustomerBodyData& b : RepeatCustomerAllBody()) {
        // Both lists keep the stored order, so one cursor is enough. With the parts above, eye,
        // hat and nose are skipped in turn, leaving BodySnap, the glow part and ear. Once the
        // cursor is used up, a repeat of a skipped part is kept.
        if (next < miss.size() && b.snapReceiverName == miss[next].snapReceiverName &&
            b.modelBundleName == miss[next].modelBundleName) {
            ++next;
            continue;
        }
        out.push_back(b);
    }
    return out;
}

std::vector<RepeatCustomerBodyData> RepairSculptureUtility::DescribeParts(engine::GameObject* piece,
                                                                          const std::string& meshFolder) {
    std::vector<RepeatCustomerBodyData> out;
    if (!piece) return out;
    for (SnapReceiver* r : piece->GetComponentsInChildren<SnapReceiver>()) {
        engine::Transform* rt = r->GetTransform();
        // A receiver with nothing on it gets no entry, and of several children only the first is
        // described.
        if (rt->GetChildCount() == 0) continue;
        engine::Transform* part = rt->GetChild(0);
        RepeatCustomerBodyData b;
        // Without a ManageBundle the bundle path and name stay empty, though the pose is still
        // recorded.
        if (auto* mb = part->GetGameObject()->GetComponent<Game::ManageBundle>()) {
            b.modelBundlePath = mb->path;
            b.modelBundleName = mb->assetName;
        }
        b.modelLocalPosition = part->GetLocalPosition();
        b.modelLocalEulerAngles = part->GetLocalEulerAngles();
        b.modelLocalScale = part->GetLocalScale();
        b.snapReceiverName = r->GetGameObject()->GetName();
        b.snapReceiverLocalPosition = rt->GetLocalPosition();
        b.snapReceiverLocalEulerAngles = rt->GetLocalEulerAngles();
        b.snapReceiverLocalScale = rt->GetLocalScale();
        // A part the player can reshape keeps its shape in a file of its own.
        const bool deformable =
            std::find(DeformableTags.begin(), DeformableTags.end(), r->snapTag) != DeformableTags.end();
        // The path is filled in only after the mesh has been saved, so a non-empty
        // modelSaveMeshPath means a file was written. An empty folder argument gives descriptions
        // without files.
        if (deformable && !meshFolder.empty())
            if (auto file = engine::Paths::JoinInside(meshFolder, b.snapReceiverName))
                if (auto mesh = CurrentMesh(part->GetGameObject());
                    mesh && MeshSerializationUtility::SaveMeshData(*mesh, *file))
                    b.modelSaveMeshPath = *file;
        out.push_back(std::move(b));
    }
    return out;
}

bool RepairSculptureUtility::RecordPiece(engine::GameObject* piece, const std::string& levelName,
                                         int levelIndex, const std::string& levelResource) {
    // Checked before an id is taken or a file written, so a piece without a head leaves no trace
    // in the store.
    SculptableMesh* head = piece ? piece->GetComponentInChildren<SculptableMesh>() : nullptr;
    if (!head) {
        engine::Log::Error("RepeatCustomer => no sculpted head to keep");
        return false;
    }
    RepeatCustomerData d;
    d.id = RepeatCustomerNextId();
    d.levelName = levelName.empty() ? levelResource : levelName;
    d.levelIndex = levelIndex;
    d.levelResource = levelResource;
    // One folder takes the head mesh, the paint and the part meshes, the last named after their
    // receivers.
    const std::string folder = d.Folder();
    engine::Renderer* rend = head->GetGameObject()->GetComponent<engine::Renderer>();
    engine::Material* mat = rend ? rend->GetSharedMaterial() : nullptr;
    d.headMaterialBundleName = MaterialBundleName(mat);
    d.headMeshSavePath = engine::Paths::Combine(folder, "head.mesh");
    if (auto mesh = CurrentMesh(head->GetGameObject()))
        MeshSerializationUtility::SaveMeshData(*mesh, d.headMeshSavePath);
    d.headPaintTexturePath = engine::Paths::Combine(folder, "paint.png");
    TextureToFileUtility::SaveTextureToFile(mat ? mat->GetTexture("_Paint") : nullptr,
                                            d.headPaintTexturePath);
    d.body = DescribeParts(piece, folder);
    // The record is moved into the store here, so d must not be read afterwards.
    RepeatCustomerAddData(std::move(d));
    return true;
}

// The climb starts at the given transform itself and ends in null past the topmost parent.
engine::Transform* RepairSculptureUtility::FindHeadLocator(engine::Transform* t) {
    for (; t; t = t->GetParent())
        if (t->GetGameObject()->GetName() == "HeadLocator") return t;
    return nullptr;
}

std::string RepairSculptureUtility::GetRandomText() {
    // The upper bound is exclusive, so the index stays below size(); the list must not be empty.
    return Complaints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Complaints.size())))];
}

void RepairSculptureUtility::ResetModelPosition(SnapReceiver* receiver) {
    if (!receiver || !ABTest2_8_0::IsRepairSculpture() || !Game::GameManager::isRepairSculptures) return;
    engine::GameObject* go = receiver->GetGameObject();
    // Held as a copy because the list being searched is a temporary that is gone after the loop.
    std::optional<RepeatCustomerBodyData> stored;
    for (const RepeatCustomerBodyData& p : RepeatCustomerMissBody())
        if (p.snapReceiverName == go->GetName()) {
            stored = p;
            break;
        }
    engine::Transform* t = receiver->GetTransform();
    // Nothing is moved unless the receiver matches a part from the miss list and already has a
    // child.
    if (!stored || t->GetChildCount() == 0) return;
    t->SetLocalPosition(stored->snapReceiverLocalPosition);
    t->SetLocalRotation(engine::Quaternion::Euler(stored->snapReceiverLocalEulerAngles));
    t->SetLocalScale(stored->snapReceiverLocalScale);
    // For eyes only the receiver is restored; the part keeps the pose the snap gives it.
    if (receiver->snapTag == "Eye") return;
    // The pose is captured by value, since the callback below runs after this function has
    // returned.
    auto place = [pose = *stored](engine::Transform* part) {
        part->SetLocalPosition(pose.modelLocalPosition);
        part->SetLocalRotation(engine::Quaternion::Euler(pose.modelLocalEulerAngles));
        part->SetLocalScale(pose.modelLocalScale);
    };
    place(t->GetChild(0));
    // The snap's blend would carry the part on to the socket's own pose: it lands on the stored one.
    auto token = std::make_shared<engine::EventToken>(0);
    *token = receiver->OnEndBlending.Add(receiver, [place, token](SnapReceiver* r) {
        // Removing itself makes the handler run once, so later blends are left alone. The token is
        // shared because its value is known only when Add returns, after the lambda has been
        // built.
        r->OnEndBlending.Remove(*token);
        // The child is looked up afresh, as the part may have been taken off or swapped before the
        // blend ended.
        if (r->GetTransform()->GetChildCount() > 0) place(r->GetTransform()->GetChild(0));
    });
}

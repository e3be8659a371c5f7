/*
 * Turns a request to cut into two finished objects. Split stores the plane and pairs each mesh of
 * the hierarchy with a container and a splitter; the next Update runs them and, if at least one
 * mesh was really divided, builds the halves, gives them their meshes and shares out mass and
 * motion. Results are matched by position, the k-th mesh component of a half with the k-th cut, so
 * both halves must list their meshes in the order of the object that was cut.
 */
#include "steps/decorating/splitter/Splitable.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "steps/decorating/splitter/MeshSplitterConcave.h"
#include "steps/decorating/splitter/MeshSplitterConvex.h"

namespace MeshSplitting {

namespace {

engine::Mesh* ShownMesh(engine::GameObject* go) {
    if (auto* s = go->GetComponent<engine::SkinnedMeshRenderer>()) return s->GetSharedMesh();
    if (auto* f = go->GetComponent<engine::MeshFilter>()) return f->GetSharedMesh();
    return nullptr;
}

// Gives the renderer its own copies, so it no longer shares materials with others. Empty slots
// stay empty to keep the remaining materials at their indices.
void OwnMaterials(engine::Renderer* r) {
    std::vector<std::shared_ptr<engine::Material>> copies;
    for (engine::Material* m : r->GetSharedMaterials())
        copies.push_back(m ? std::make_shared<engine::Material>(*m) : nullptr);
    r->SetSharedMaterials(std::move(copies));
}

// The second object's animation states, by name, on the first.
void CarryAnimationStates(engine::GameObject* to, engine::GameObject* from) {
    auto dst = to->GetComponentsInChildren<engine::Animation>(true);
    auto src = from->GetComponentsInChildren<engine::Animation>(true);
    // Animations are paired by position in the two hierarchies, and surplus ones on either side
    // are left alone.
    for (size_t a = 0; a < std::min(dst.size(), src.size()); ++a) {
        std::vector<engine::AnimationClip*> clips;
        if (engine::AnimationClip* c = src[a]->clip.Get()) clips.push_back(c);
        for (const auto& c : src[a]->clips)
            if (c.Get()) clips.push_back(c.Get());
        for (engine::AnimationClip* c : clips) {
            const engine::AnimationState* s = src[a]->GetState(c->GetName());
            engine::AnimationState* d = dst[a]->GetState(c->GetName());
            if (!s || !d) continue;
            d->enabled = s->enabled;
            d->weight = s->weight;
            d->time = s->time;
            d->speed = s->speed;
            d->layer = s->layer;
            d->wrapMode = s->wrapMode;
        }
    }
}

}  // namespace

// A missing mesh has volume 0. A flat one of 2 x 0 x 3 counts as 2 * 0.0001 * 3 = 0.0006, which
// keeps the mass ratio in GiveBody from dividing by zero.
float Splitable::BoundsVolume(const engine::Mesh* mesh) {
    if (!mesh) return 0.f;
    const engine::Vec3 s = mesh->GetBounds().Size();
    return std::max(s.x, kMinExtent) * std::max(s.y, kMinExtent) * std::max(s.z, kMinExtent);
}

void Splitable::Prepare(std::vector<Cut>& cuts, std::unique_ptr<MeshContainer> container,
                        const engine::Quat& rotation) {
    Cut c;
    // The container goes in first because the splitter refers to it. Both are held by pointer, so
    // their addresses survive the move into the list and the list's growth.
    c.container = std::move(container);
    if (Convex)
        c.splitter = std::make_unique<MeshSplitterConvex>(*c.container, _splitPlane, rotation);
    else
        c.splitter = std::make_unique<MeshSplitterConcave>(*c.container, _splitPlane, rotation);
    if (UseCapUV) c.splitter->SetCapUV(true, CustomUV, CapUVMin, CapUVMax);
    cuts.push_back(std::move(c));
}

void Splitable::Split(engine::Transform* splitTransform) {
    // One cut at a time: the first plane asked for in a frame wins.
    if (_isSplitting || !splitTransform) return;
    _isSplitting = true;
    _splitMesh = true;
    _splitPlane = PlaneMath(splitTransform);
    const engine::Quat rotation = splitTransform->GetRotation();
    _meshStatic.clear();
    _meshSkinned.clear();
    for (engine::MeshFilter* f : GetGameObject()->GetComponentsInChildren<engine::MeshFilter>(true))
        Prepare(_meshStatic, std::make_unique<MeshContainer>(f), rotation);
    for (engine::SkinnedMeshRenderer* s :
         GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        Prepare(_meshSkinned, std::make_unique<MeshContainer>(s), rotation);
}

// The order matters: MeshSplit reads the world positions, and caps need the crossing points it
// collects. The split flag stays in the cut, where ShapeHalf later reads it. Returns whether any
// mesh was divided.
bool Splitable::RunCuts(std::vector<Cut>& cuts) {
    bool any = false;
    for (Cut& c : cuts) {
        c.container->MeshInitialize();
        c.container->CalculateWorldSpace();
        c.splitter->MeshSplit();
        c.split = c.container->IsMeshSplit();
        if (!c.split) continue;
        if (CreateCap) c.splitter->MeshCreateCaps();
        any = true;
    }
    return any;
}

void Splitable::Update() {
    if (!_splitMesh) return;
    _splitMesh = false;
    // Both lists run before the test, so a cut static mesh does not keep the skinned ones from
    // being processed.
    const bool cutStatic = RunCuts(_meshStatic);
    const bool cutSkinned = RunCuts(_meshSkinned);
    if (cutStatic || cutSkinned) CreateNewObjects();
    _isSplitting = false;
}

void Splitable::CreateNewObjects() {
    engine::GameObject* self = GetGameObject();
    const engine::Mesh* shown = ShownMesh(self);
    // Mass and volume are read before the halves are made, since without a target this object
    // becomes the lower half and loses its full mesh and mass. With a target, both halves are new
    // copies of it instead.
    refBody_ = shown ? self->GetComponent<engine::Rigidbody>() : nullptr;
    refVolume_ = BoundsVolume(shown);
    refMass_ = refBody_.Get() ? refBody_->GetMass() : 0.f;
    engine::GameObject* target = OptionalTargetObject.Get();
    engine::GameObject* upper = engine::Instantiate(target ? target : self);
    if (!target) upper->SetName(self->GetName());
    engine::GameObject* lower = target ? engine::Instantiate(target) : self;
    // The lower half is the source, because without a target it is the object whose animations
    // were running.
    CarryAnimationStates(upper, lower);
    halves_[0] = upper;
    halves_[1] = lower;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* half = halves_[i].Get();
        ShapeHalf(half, i);
        half->GetTransform()->SetParent(parent.Get(), true);
        if (const engine::Mesh* mesh = ShownMesh(half)) GiveBody(half, i, mesh);
        PostProcessObject(half);
    }
}

// Each mesh has three possible outcomes: a divided one is replaced by this side's part, an
// undivided one on this side stays as it is, and one wholly on the other side loses its
// components. Side 0 is upper, 1 is lower.
void Splitable::ShapeHalf(engine::GameObject* half, int side) {
    auto filters = half->GetComponentsInChildren<engine::MeshFilter>(true);
    for (size_t k = 0; k < std::min(filters.size(), _meshStatic.size()); ++k) {
        const Cut& c = _meshStatic[k];
        engine::MeshFilter* f = filters[k];
        auto* renderer = f->GetComponent<engine::MeshRenderer>();
        if (ForceNoBatching && renderer) OwnMaterials(renderer);
        if (c.split) {
            f->SetSharedMesh(side == 0 ? c.container->CreateMeshUpper() : c.container->CreateMeshLower());
        } else if (!(side == 0 ? c.container->HasMeshUpper() : c.container->HasMeshLower())) {
            // Wholly on the other side: this half shows none of it.
            if (renderer) engine::Destroy(renderer);
            engine::Destroy(f);
        }
    }
    auto skinned = half->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    for (size_t k = 0; k < std::min(skinned.size(), _meshSkinned.size()); ++k) {
        const Cut& c = _meshSkinned[k];
        if (ForceNoBatching) OwnMaterials(skinned[k]);
        if (c.split)
            skinned[k]->SetSharedMesh(side == 0 ? c.container->CreateMeshUpper()
                                                : c.container->CreateMeshLower());
        else if (!(side == 0 ? c.container->HasMeshUpper() : c.container->HasMeshLower()))
            engine::Destroy(skinned[k]);
    }
}

// Must follow ShapeHalf, because collider and mass are taken from the mesh the half now shows.
void Splitable::GiveBody(engine::GameObject* half, int side, const engine::Mesh* mesh) {
    if (auto* mc = half->GetComponent<engine::MeshCollider>()) {
        mc->SetSharedMesh(const_cast<engine::Mesh*>(mesh));
        mc->SetConvex(Convex && mesh->GetIndices().size() <= kMaxConvexIndices);
    }
    // A reference body exists only if the object showed a mesh, so refVolume_ is above zero past
    // this check.
    engine::Rigidbody* ref = refBody_.Get();
    auto* rb = half->GetComponent<engine::Rigidbody>();
    if (!ref || !rb) return;
    rb->SetUseGravity(ref->GetUseGravity());
    rb->SetVelocity(ref->GetVelocity());
    rb->SetAngularVelocity(ref->GetAngularVelocity());
    // Mass goes by bounding box: from 10 with volume 4, a half with volume 1 gets 2.5. The boxes
    // of a slanted cut can overlap, so the two masses need not add up to the original.
    rb->SetMass(refMass_ * BoundsVolume(mesh) / refVolume_);
    // Multiplying by the mass cancels it out of the impulse, so a light and a heavy half gain the
    // same speed, the upper along the normal and the lower against it.
    if (SplitForce > 0.f)
        rb->AddForce(_splitPlane.Normal * (SplitForce * rb->GetMass() * (side == 0 ? 1.f : -1.f)),
                     engine::ForceMode::Impulse);
}

}  // namespace MeshSplitting

// Reflection knows the type and its fields by these strings, which are independent of the C++
// names.
ENGINE_TYPE(MeshSplitting::Splitable, "MeshSplitting.Splitables.Splitable", engine::Component) {
    t.Field("parent", &MeshSplitting::Splitable::parent);
    t.Field("OptionalTargetObject", &MeshSplitting::Splitable::OptionalTargetObject);
    t.Field("Convex", &MeshSplitting::Splitable::Convex);
    t.Field("SplitForce", &MeshSplitting::Splitable::SplitForce);
    t.Field("CreateCap", &MeshSplitting::Splitable::CreateCap);
    t.Field("UseCapUV", &MeshSplitting::Splitable::UseCapUV);
    t.Field("CustomUV", &MeshSplitting::Splitable::CustomUV);
    t.Field("CapUVMin", &MeshSplitting::Splitable::CapUVMin);
    t.Field("CapUVMax", &MeshSplitting::Splitable::CapUVMax);
    t.Field("ForceNoBatching", &MeshSplitting::Splitable::ForceNoBatching);
}

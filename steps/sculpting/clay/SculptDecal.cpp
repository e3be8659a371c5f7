/*
 * Projects the blot once and keeps the result as an ordinary mesh. Start gives the projector and
 * both renderers one material made for this blot, switches the projector on and starts a short
 * wait; Freeze then projects onto the receivers, turns the projector off and passes the mesh to
 * the paint object's filter and collider. Only a projection that yields a mesh sets frozen, and
 * from then on Freeze returns at once.
 */
#include "steps/sculpting/clay/SculptDecal.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/paint/Decal.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

// The projector cuts plain meshes only: a skinned or collider-only head lends its mesh to a stand-in.
engine::GameObject* StandIn(engine::GameObject* target) {
    // Null tells Freeze to use the target itself, either because it already has a plain mesh or
    // because no mesh was found to lend.
    if (target->GetComponentInChildren<engine::MeshFilter>()) return nullptr;
    engine::Mesh* mesh = nullptr;
    if (auto* s = target->GetComponent<engine::SkinnedMeshRenderer>()) mesh = s->GetSharedMesh();
    // The collider's mesh is a second choice, used only when the skinned renderer gives none.
    if (!mesh)
        if (auto* c = target->GetComponent<engine::MeshCollider>()) mesh = c->GetSharedMesh();
    if (!mesh) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("BlotReceiver", target->GetTransform());
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    return go;
}

void Show(engine::Renderer* r, const std::shared_ptr<engine::Material>& m) {
    if (r) r->SetSharedMaterial(m);
}

}  // namespace

void SculptDecal::Start() {
    engine::DecalProjector* p = projector.Get();
    // A copy, so changes to this blot's material do not reach the assigned one.
    material = TargetMaterial.Get() ? std::make_shared<engine::Material>(*TargetMaterial.Get())
                                    : std::make_shared<engine::Material>("Sprites/Default");
    if (p) {
        // The projector gets a raw pointer; the material member keeps the object alive behind it.
        p->SetDecalMaterial(material.get());
        p->GetGameObject()->SetActive(true);
    }
    Show(aRenderer.Get(), material);
    Show(bRenderer.Get(), material);
    StartCoroutine(FreezeLater());
}

engine::Coroutine SculptDecal::FreezeLater() {
    // Real time: the piece at the desk is stained while the menu holds the game's clock still.
    co_await engine::WaitForSecondsRealtime(freezeDelay);
    Freeze();
}

bool SculptDecal::Freeze() {
    engine::DecalProjector* p = projector.Get();
    // Without a projector the answer is the current state, so a repeated call after success still
    // returns true.
    if (!p || frozen) return frozen;
    // targets is what gets projected on; standIns lists only the temporary objects, so the
    // clean-up below cannot destroy a real receiver.
    std::vector<engine::GameObject*> targets, standIns;
    for (const engine::Ref<engine::GameObject>& r : p->receivers)
        if (engine::GameObject* g = r.Get()) {
            engine::GameObject* s = StandIn(g);
            targets.push_back(s ? s : g);
            if (s) standIns.push_back(s);
        }
    std::shared_ptr<engine::Mesh> mesh = p->Project(targets);
    for (engine::GameObject* s : standIns)
        engine::DestroyImmediate(s);
    // This happens even when nothing was hit. frozen then stays false, and a later call may
    // project again.
    p->GetGameObject()->SetActive(false);
    if (!mesh) return false;
    if (engine::MeshFilter* f = paintMeshFilter.Get()) f->SetSharedMesh(mesh);
    if (engine::MeshCollider* c = paintMeshCollider.Get()) c->SetSharedMesh(mesh.get());
    // The mesh takes the projector's pose so that it lies where it was projected. Position and
    // rotation are world values but the scale is local, so the sizes agree when both parents have
    // the same scale.
    if (engine::Transform* t = paintTransform.Get()) {
        t->SetPosition(p->GetTransform()->GetPosition());
        t->SetRotation(p->GetTransform()->GetRotation());
        t->SetLocalScale(p->GetTransform()->GetLocalScale());
    }
    // The washable layer maps the frozen mesh's texels only now that it has one.
    if (engine::GameObject* paint = paintMeshFilter.Get() ? paintMeshFilter->GetGameObject() : nullptr) {
        if (auto* tex = paint->GetComponent<engine::PaintableTexture>()) tex->Activate();
        if (auto* counter = paint->GetComponent<engine::ChannelCounter>()) counter->Recount();
    }
    frozen = true;
    return true;
}

// material and frozen are not registered: they are run state, filled by Start and Freeze.
ENGINE_TYPE(SculptDecal, "SculptDecal", engine::Component) {
    t.Field("projector", &SculptDecal::projector);
    t.Field("paintTransform", &SculptDecal::paintTransform);
    t.Field("paintMeshFilter", &SculptDecal::paintMeshFilter);
    t.Field("paintMeshCollider", &SculptDecal::paintMeshCollider);
    t.Field("aRenderer", &SculptDecal::aRenderer);
    t.Field("bRenderer", &SculptDecal::bRenderer);
    t.Field("TargetMaterial", &SculptDecal::TargetMaterial);
    t.Field("freezeDelay", &SculptDecal::freezeDelay);
}

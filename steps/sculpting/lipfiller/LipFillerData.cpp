/*
 * Attaches the inflatable copy to a recorded part and later takes it off again, along with the tag
 * and collider changes; a record without a mesh filter gets no copy.
 */
#include "steps/sculpting/lipfiller/LipFillerData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "steps/sculpting/lipfiller/LipFillerMesh.h"

void LipFillerData::AttachLipFillerMesh() {
    engine::MeshFilter* mf = m_meshFilter.Get();
    if (!mf) return;
    engine::GameObject* go = mf->GetGameObject();
    // A copy component already on the object is reused, so a second call adds no second one.
    LipFillerMesh* m = go->GetComponent<LipFillerMesh>();
    m_lipFillerMesh = m ? m : go->AddComponent<LipFillerMesh>();
}

void LipFillerData::Clear() {
    if (engine::Collider* c = m_collider.Get()) {
        c->GetGameObject()->SetTag(m_originTag);
        if (m_colliderAttachType == EColliderAttachType::AddNew) engine::Destroy(c);
    }
    if (LipFillerMesh* m = m_lipFillerMesh.Get()) engine::Destroy(m);
    m_collider = nullptr;
    m_lipFillerMesh = nullptr;
}

void LipFillerData::Reset() {
    if (LipFillerMesh* m = m_lipFillerMesh.Get()) m->Reset();
}

/*
 * Casts a ray from every vertex along its normal in world space and writes the hit points back in
 * local space. Each frame starts from the positions the last one left, so the movement adds up.
 */
#include "devtools/tools/hit.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

void hit::Update() {
    auto* filter = GetComponent<engine::MeshFilter>();
    engine::Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh) return;
    std::vector<engine::Vec3> v = mesh->GetVertices();
    const std::vector<engine::Vec3>& n = mesh->GetNormals();
    const engine::Mat4& toWorld = GetTransform()->GetLocalToWorldMatrix();
    const engine::Mat4 toLocal = GetTransform()->GetWorldToLocalMatrix();
    const bool backfaces = engine::Physics::GetQueriesHitBackfaces();
    // This is a global physics setting, so the old value is kept and restored after the loop.
    engine::Physics::SetQueriesHitBackfaces(true);
    for (size_t i = 0; i < v.size() && i < n.size(); ++i) {
        const engine::Vec3 from = engine::Vec3(toWorld * engine::Vec4(v[i], 1.f));
        // With w = 0 the matrix's translation does not affect the direction.
        engine::Vec3 dir = engine::Vec3(toWorld * engine::Vec4(n[i], 0.f));
        const float len = glm::length(dir);
        dir = len < 0.00001f ? engine::Vec3(0.f) : dir / len;
        engine::RaycastHit h;
        // A vertex whose ray meets nothing keeps its place.
        if (engine::Physics::Raycast(from, dir, h)) v[i] = engine::Vec3(toLocal * engine::Vec4(h.point, 1.f));
    }
    engine::Physics::SetQueriesHitBackfaces(backfaces);
    mesh->SetVertices(std::move(v));
}

ENGINE_TYPE(hit, "hit", engine::Component) {
    t.Field("target", &hit::target);
}

/*
 * Rewrites a mesh in place, taking its data out to world space through the old pivot and back in
 * through the new one. With unrotated, unscaled pivots at x 2 and x 5, a vertex at 1 passes
 * through 3 and ends at -2.
 */
#include "steps/sculpting/core/MeshPivot.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

void MeshPivot::MovePivot(engine::Mesh* mesh, engine::Transform* currentPivot, engine::Transform* newPivot) {
    if (!mesh || !currentPivot || !newPivot) return;
    std::vector<engine::Vec3> v = mesh->GetVertices();
    for (engine::Vec3& p : v)
        p = newPivot->InverseTransformPoint(currentPivot->TransformPoint(p));
    std::vector<engine::Vec3> n = mesh->GetNormals();
    for (engine::Vec3& d : n)
        d = newPivot->InverseTransformDirection(currentPivot->TransformDirection(d));
    std::vector<engine::Vec4> t = mesh->GetTangents();
    for (engine::Vec4& d : t)
        d = engine::Vec4(
            newPivot->InverseTransformDirection(currentPivot->TransformDirection(engine::Vec3(d))), 0.f);
    mesh->SetVertices(std::move(v));
    // Empty lists are not written back.
    if (!n.empty()) mesh->SetNormals(std::move(n));
    if (!t.empty()) mesh->SetTangents(std::move(t));
    mesh->RecalculateBounds();
}

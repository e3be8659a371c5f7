/*
 * Takes a copy of the shared mesh's positions, offsets it by normal times amount and writes it
 * back. Calls add up: with unit normals that stay unchanged, two calls at 0.1 move a vertex by
 * 0.2.
 */
#include "steps/sculpting/core/InflateMesh.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

bool InflateMesh::Inflate() {
    engine::Mesh* mesh = nullptr;
    // The mesh filter is asked first; the skinned renderer counts when that yields no mesh.
    if (auto* f = GetComponent<engine::MeshFilter>()) mesh = f->GetSharedMesh();
    if (!mesh)
        if (auto* s = GetComponent<engine::SkinnedMeshRenderer>()) mesh = s->GetSharedMesh();
    if (!mesh) {
        engine::Log::Error("InflateMesh: no mesh filter or skinned mesh renderer found on " +
                           GetGameObject()->GetName());
        return false;
    }
    std::vector<engine::Vec3> v = mesh->GetVertices();
    const std::vector<engine::Vec3>& n = mesh->GetNormals();
    // A mesh without normals has no outward direction to push along.
    for (size_t i = 0; i < v.size() && i < n.size(); ++i)
        v[i] += n[i] * amount;
    mesh->SetVertices(std::move(v));
    return true;
}

ENGINE_TYPE(InflateMesh, "InflateMesh", engine::Component) {
    t.Field("amount", &InflateMesh::amount);
    t.Method("Inflate", &InflateMesh::Inflate);
}

/*
 * Computes a world-aligned box around the mesh vertices found under a transform. Plain and skinned
 * meshes go through the same widening step, which moves each vertex to world space and stretches
 * the two corners to hold it.
 */
#include "meta/BoundingBoxUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

bool BoundingBoxUtility::CalculateBoundingBox(engine::Transform* root, engine::Vec3& center,
                                              engine::Vec3& halfSize) {
    const float inf = std::numeric_limits<float>::infinity();
    // The corners start inside out, so the first vertex sets both of them.
    engine::Vec3 lo(inf), hi(-inf);
    bool any = false;
    auto widen = [&](engine::Transform* t, const engine::Mesh* mesh) {
        if (!mesh) return;
        const engine::Mat4 m = t->GetLocalToWorldMatrix();
        for (const engine::Vec3& v : mesh->GetVertices()) {
            const engine::Vec3 w(m * engine::Vec4(v, 1.f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            any = true;
        }
    };
    if (!root) return false;
    for (auto* f : root->GetGameObject()->GetComponentsInChildren<engine::MeshFilter>())
        widen(f->GetTransform(), f->GetSharedMesh());
    for (auto* s : root->GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        widen(s->GetTransform(), s->GetSharedMesh());
    // Without a vertex the corners are still infinite, so the outputs are left untouched.
    if (!any) return false;
    // Vertices from -1 to 3 on an axis give a center of 1 and a half size of 2.
    center = (lo + hi) * 0.5f;
    halfSize = (hi - lo) * 0.5f;
    return true;
}

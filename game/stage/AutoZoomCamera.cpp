/*
 * Measures a box around the renderers under a root and turns its largest side and its depth along
 * the camera's view into a field of view. The box comes either from renderer bounds, which is
 * quick, or from mesh vertices moved into world space, which costs a pass over each vertex. The
 * camera itself is only read; the caller applies the result.
 */
#include "game/stage/AutoZoomCamera.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

using engine::Vec3;

namespace {
// The first point starts the box. Encapsulating into the zero box from the start would drag the
// world origin in.
void Grow(engine::Bounds& b, bool& any, const Vec3& p) {
    if (!any) {
        b = engine::Bounds(p, Vec3(0.f));
        any = true;
    } else {
        b.Encapsulate(p);
    }
}
}  // namespace

float AutoZoomCamera::GetFov(engine::Camera* cam, engine::GameObject* root, bool fastBounds, bool baked,
                             engine::Bounds& bounds, uint32_t layers) {
    bounds = engine::Bounds(Vec3(0.f), Vec3(0.f));
    if (!cam || !root) return 0.f;
    std::vector<engine::Renderer*> renderers = root->GetComponentsInChildren<engine::Renderer>(false);
    if (renderers.empty()) {
        // With nothing to measure the box collapses to the root's position, and the camera's
        // present angle is returned without clamping.
        bounds = engine::Bounds(root->GetTransform()->GetPosition(), Vec3(0.f));
        return cam->GetFieldOfView();
    }
    bool any = false;
    for (engine::Renderer* r : renderers) {
        // Each bit of layers stands for one layer: layer 3 is tested with the value 8.
        if (!(layers & (1u << r->GetGameObject()->GetLayer()))) continue;
        if (fastBounds) {
            const engine::Bounds rb = r->GetBounds();
            // The box is axis-aligned, so its two extreme corners are enough to cover it.
            Grow(bounds, any, rb.Min());
            Grow(bounds, any, rb.Max());
            continue;
        }
        const engine::Mat4 m = r->GetTransform()->GetLocalToWorldMatrix();
        engine::Mesh bakedMesh;
        const engine::Mesh* mesh = nullptr;
        if (auto* smr = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
            // Baking captures the current pose; the shared mesh is the undeformed one.
            if (baked) {
                smr->BakeMesh(bakedMesh);
                mesh = &bakedMesh;
            } else {
                mesh = smr->GetSharedMesh();
            }
        } else if (auto* mf = r->GetComponent<engine::MeshFilter>()) {
            mesh = mf->GetSharedMesh();
        }
        if (!mesh) continue;
        for (const Vec3& v : mesh->GetVertices())
            Grow(bounds, any, Vec3(m * engine::Vec4(v, 1.f)));
    }
    engine::Transform* ct = cam->GetTransform();
    float depth = glm::dot(bounds.center - ct->GetPosition(), ct->Forward());
    // A centre behind the camera would give a negative angle, so a depth of 1 stands in.
    if (depth < 0.f) depth = 1.f;
    const Vec3 size = bounds.Size();
    const float s = std::max({size.x, size.y, size.z});
    // A side of 2 at depth 2 gives 2 * atan(0.5), about 53.1 degrees. At depth 1 it gives 90,
    // which clamps to the default maxFov of 60.
    const float fov = 2.f * std::atan(s / 2.f / depth) * engine::Mathf::Rad2Deg;
    return std::clamp(fov, minFov, maxFov);
}

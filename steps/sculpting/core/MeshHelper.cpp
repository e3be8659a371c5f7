/*
 * Measures meshes in world space, strips unneeded vertex data and poses skinned meshes on the CPU.
 * The functions keep no state. GetBoundsSLOW builds on GetPosedMesh when skinned renderers are to
 * be measured in their current pose, and visits every vertex of every renderer it accepts.
 */
#include "steps/sculpting/core/MeshHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::Vec3;

engine::Vec3 MeshHelper::GetMeshWorldCenter(const engine::Mesh* mesh, const engine::Transform* transform) {
    if (!transform) return Vec3(0.f);
    if (!mesh || mesh->GetVertexCount() == 0) return transform->GetPosition();
    // The box starts inside out, so the first vertex replaces both corners.
    Vec3 lo(kHighest), hi(kLowest);
    const engine::Mat4& m = transform->GetLocalToWorldMatrix();
    for (const Vec3& v : mesh->GetVertices()) {
        const Vec3 w = engine::Matrix::MultiplyPoint3x4(m, v);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    // This is the middle of the box, not the mean of the vertices: x values 0, 0, 0 and 10 give 5.
    return (lo + hi) * 0.5f;
}

// Edits the given mesh in place, so everything that shares it loses the data too.
void MeshHelper::CleanupMesh(engine::Mesh* mesh, bool removeSkin, bool removeBlendShapes, bool removeTangents,
                             bool removeUV2, bool removeColors) {
    if (!mesh) return;
    if (removeSkin) {
        mesh->SetBoneWeights({});
        mesh->SetBindPoses({});
    }
    if (removeBlendShapes) mesh->ClearBlendShapes();
    if (removeTangents) mesh->SetTangents({});
    if (removeUV2) mesh->SetUV(1, {});
    if (removeColors) mesh->SetColors(std::vector<engine::Color>{});
}

// Never returns null: without a renderer or a mesh the result is an empty mesh.
std::shared_ptr<engine::Mesh> MeshHelper::GetPosedMesh(const engine::SkinnedMeshRenderer* renderer) {
    auto out = std::make_shared<engine::Mesh>();
    const engine::Mesh* shared = renderer ? renderer->GetSharedMesh() : nullptr;
    if (!shared) return out;
    std::vector<Vec3> vs = shared->GetVertices();
    const auto& binds = shared->GetBindPoses();
    const auto& weights = shared->GetBoneWeights();
    const auto& bones = renderer->GetBones();
    // If skin data is absent or the weights don't match the vertices one to one, the positions are
    // passed on unposed.
    if (!binds.empty() && !weights.empty() && !bones.empty() && weights.size() == vs.size()) {
        const engine::Mat4 toLocal = renderer->GetTransform()->GetWorldToLocalMatrix();
        for (size_t i = 0; i < vs.size(); ++i) {
            const engine::BoneWeight& bw = weights[i];
            const int idx[4] = {bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
            const float wt[4] = {bw.weight0, bw.weight1, bw.weight2, bw.weight3};
            Vec3 sum(0.f);
            for (int k = 0; k < 4; ++k) {
                if (!(std::fabs(wt[k]) > 0.0001f)) continue;
                // A negative index becomes a huge unsigned value, so the range test below rejects
                // it too.
                const size_t b = static_cast<size_t>(idx[k]);
                if (b >= binds.size() || b >= bones.size() || !bones[b].Get()) continue;
                // The bind pose takes the vertex into bone space, the bone's current matrix into
                // the world, and toLocal back under the renderer. Bones that give x 2 and 4 with
                // weights 0.75 and 0.25 blend to 2.5.
                Vec3 p = engine::Matrix::MultiplyPoint3x4(binds[b], shared->GetVertices()[i]);
                p = engine::Matrix::MultiplyPoint3x4(bones[b]->GetLocalToWorldMatrix(), p);
                p = engine::Matrix::MultiplyPoint3x4(toLocal, p);
                sum += p * wt[k];
            }
            vs[i] = sum;
        }
    }
    out->SetVertices(std::move(vs));
    out->SetTriangles(shared->GetTriangles());
    out->RecalculateBounds();
    return out;
}

engine::Bounds MeshHelper::GetBoundsSLOW(const std::vector<engine::Renderer*>& renderers, bool bake,
                                         int layerMask) {
    engine::Bounds out;
    out.center = Vec3(0.f);
    out.extents = Vec3(0.f);
    if (renderers.empty()) return out;
    Vec3 lo(kHighest), hi(kLowest);
    for (engine::Renderer* r : renderers) {
        // The mask has one bit per layer: layer 3 passes if the mask contains 8.
        if (!r || !((layerMask >> r->GetGameObject()->GetLayer()) & 1)) continue;
        // Declared outside the branches because m may point into it until the vertex loop is done.
        std::shared_ptr<engine::Mesh> posed;
        const engine::Mesh* m = nullptr;
        if (auto* smr = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) {
            if (!smr->GetSharedMesh() || !smr->GetSharedMesh()->IsReadable()) continue;
            if (bake) {
                posed = GetPosedMesh(smr);
                m = posed.get();
            } else {
                // Without baking, the stored vertices are measured as they are, whatever the bones
                // are doing.
                m = smr->GetSharedMesh();
            }
        } else if (dynamic_cast<engine::MeshRenderer*>(r)) {
            auto* mf = r->GetComponent<engine::MeshFilter>();
            if (!mf || !mf->GetSharedMesh() || !mf->GetSharedMesh()->IsReadable()) continue;
            m = mf->GetSharedMesh();
        } else {
            continue;
        }
        const engine::Mat4& w = r->GetTransform()->GetLocalToWorldMatrix();
        for (const Vec3& v : m->GetVertices()) {
            const Vec3 p = engine::Matrix::MultiplyPoint3x4(w, v);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (lo == Vec3(kHighest) || hi == Vec3(kLowest)) {
        // Nothing measured: a point at the first renderer that is there.
        for (engine::Renderer* r : renderers)
            if (r) {
                out.center = r->GetTransform()->GetPosition();
                break;
            }
        return out;
    }
    // Extents are half the size: corners at 2 and 6 give centre 4 and extents 2.
    out.center = (hi + lo) * 0.5f;
    out.extents = (hi - lo) * 0.5f;
    return out;
}

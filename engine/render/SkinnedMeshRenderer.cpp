/*
 * Deforms a shared mesh on the CPU, first by blend shapes and then by bones, and hands out the
 * result for drawing. GetDrawMesh is the entry point for drawing: it returns the shared mesh
 * itself when nothing deforms it, and otherwise runs Bake into a scratch mesh that lives across
 * calls. BakeMesh takes the same path into a caller's mesh but always rebuilds it in full.
 * GetBounds does no baking, so it sees the pose left by the last GetDrawMesh call. The shared mesh
 * is only read during a bake.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// The raw pointer is taken before the move, which leaves `m` empty. owned_ keeps the mesh alive
// while mesh_ is the reference the other methods read. Dropping the scratch mesh makes the next
// bake build a new one; blend-shape weights survive the change.
void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = m.get();
    owned_ = std::move(m);
    scratch_.reset();
}

// A borrowed mesh is not kept alive here, and releasing owned_ gives up the share in any earlier
// mesh.
void SkinnedMeshRenderer::SetSharedMesh(Mesh* borrowed) {
    mesh_ = borrowed;
    owned_.reset();
    scratch_.reset();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0.f;
    return weights_[static_cast<size_t>(index)];
}

// weights_ grows only as far as the highest index set, padding with 0. Setting index 2 on an empty
// list gives {0, 0, weight}, and GetBlendShapeWeight reads 0 for anything past the end.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    const Mesh* m = mesh_.Get();
    if (index < 0 || !m || index >= m->GetBlendShapeCount()) return;
    if (static_cast<int>(weights_.size()) <= index) weights_.resize(static_cast<size_t>(index) + 1, 0.f);
    weights_[static_cast<size_t>(index)] = weight;
}

namespace {

// Adds `scale` times a frame's deltas.
void AddDeltas(const BlendShapeFrame& f, float scale, std::vector<Vec3>& v, std::vector<Vec3>& n,
               std::vector<Vec4>& t) {
    // A delta array counts only if it has one entry per element of its target; an absent or
    // mismatched one is skipped, so a frame may carry positions alone. Tangents get 0 added to w,
    // which keeps their handedness sign.
    if (f.deltaVertices.size() == v.size())
        for (size_t i = 0; i < v.size(); ++i)
            v[i] += f.deltaVertices[i] * scale;
    if (f.deltaNormals.size() == n.size())
        for (size_t i = 0; i < n.size(); ++i)
            n[i] += f.deltaNormals[i] * scale;
    if (f.deltaTangents.size() == t.size())
        for (size_t i = 0; i < t.size(); ++i)
            t[i] += Vec4(f.deltaTangents[i] * scale, 0.f);
}

}  // namespace

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    Bake(out, false);
}

void SkinnedMeshRenderer::Bake(Mesh& out, bool reuse) const {
    const Mesh* srcMesh = mesh_.Get();
    if (!srcMesh) {
        out.Clear();
        return;
    }
    const Mesh& src = *srcMesh;
    // These are working copies, so the deltas and bone matrices never touch the shared mesh.
    std::vector<Vec3> v = src.GetVertices();
    std::vector<Vec3> n = src.GetNormals();
    std::vector<Vec4> t = src.GetTangents();

    // Blend shapes: the weight is read against the frames' weights; below the first frame it scales
    // that frame, between frames it blends the two neighbours, above the last it extrapolates.
    bool shapesMoved = false;
    for (int s = 0; s < src.GetBlendShapeCount(); ++s) {
        const float w = GetBlendShapeWeight(s);
        if (w == 0.f) continue;
        const int frames = src.GetBlendShapeFrameCount(s);
        if (frames == 0) continue;
        shapesMoved = true;
        const BlendShapeFrame* first = src.GetBlendShapeFrame(s, 0);
        // A single frame also handles weights above its own: with a frame at 100, w = 50 scales
        // the deltas by 0.5 and w = 150 by 1.5. A frame weight of 0 is replaced by 1 to avoid
        // dividing by zero.
        if (frames == 1 || w <= first->weight) {
            const float fw = first->weight != 0.f ? first->weight : 1.f;
            AddDeltas(*first, w / fw, v, n, t);
            continue;
        }
        // Stops at the first frame not below w, or at the last one, so k - 1 and k are always
        // valid. With frames at 50 and 100, w = 75 gives f = 0.5, half of each; w = 120 gives f =
        // 1.4, that is -0.4 of the first and 1.4 of the second.
        int k = 1;
        while (k < frames - 1 && src.GetBlendShapeFrame(s, k)->weight < w)
            ++k;
        const BlendShapeFrame* a = src.GetBlendShapeFrame(s, k - 1);
        const BlendShapeFrame* b = src.GetBlendShapeFrame(s, k);
        const float span = b->weight - a->weight;
        const float f = span != 0.f ? (w - a->weight) / span : 1.f;
        AddDeltas(*a, 1.f - f, v, n, t);
        AddDeltas(*b, f, v, n, t);
    }

    // Bones: each vertex is moved by the weighted sum of (renderer world-to-local * bone * bind pose).
    const auto& bw = src.GetBoneWeights();
    const auto& bind = src.GetBindPoses();
    const Transform* self = GetTransform();
    if (!bones_.empty() && bw.size() == v.size() && self) {
        // The bones' world matrices are brought back into this renderer's space, because the
        // renderer's own transform is applied to the result later, as GetBounds does.
        const Mat4 toLocal = self->GetWorldToLocalMatrix();
        std::vector<Mat4> skin(bones_.size(), Mat4(1.f));
        for (size_t b = 0; b < bones_.size(); ++b) {
            const Transform* bone = bones_[b].Get();
            const Mat4 bp = b < bind.size() ? bind[b] : Mat4(1.f);
            // A missing bone gets the identity, so its share of a vertex stays at the blended rest
            // position. A bone without a bind pose uses an identity one.
            skin[b] = bone ? toLocal * bone->GetLocalToWorldMatrix() * bp : Mat4(1.f);
        }
        const int boneCount = static_cast<int>(skin.size());
        // Indices outside the bone list fall back to the identity instead of reading past `skin`.
        // The identity is static because the lambda returns a reference.
        auto boneMat = [&](int i) -> const Mat4& {
            static const Mat4 kIdentity(1.f);
            return i >= 0 && i < boneCount ? skin[static_cast<size_t>(i)] : kIdentity;
        };
        for (size_t i = 0; i < v.size(); ++i) {
            const BoneWeight& w = bw[i];
            Mat4 m = boneMat(w.boneIndex0) * w.weight0 + boneMat(w.boneIndex1) * w.weight1 +
                     boneMat(w.boneIndex2) * w.weight2 + boneMat(w.boneIndex3) * w.weight3;
            const float total = w.weight0 + w.weight1 + w.weight2 + w.weight3;
            // With no weight at all the sum is a zero matrix, which would collapse the vertex onto
            // the origin; the identity leaves it in place.
            if (total <= 0.f) m = Mat4(1.f);
            v[i] = Vec3(m * Vec4(v[i], 1.f));
            const Mat3 r(m);
            if (i < n.size()) {
                // Blended matrices and scaled bones change a vector's length, so normals and
                // tangents are renormalised. A zero-length result is kept as it is to avoid
                // dividing by zero.
                const Vec3 q = r * n[i];
                const float l = glm::length(q);
                n[i] = l > 0.f ? q / l : q;
            }
            if (i < t.size()) {
                const Vec3 q = r * Vec3(t[i]);
                const float l = glm::length(q);
                t[i] = Vec4(l > 0.f ? q / l : q, t[i].w);
            }
        }
    } else if (shapesMoved) {
        for (Vec3& q : n) {
            const float l = glm::length(q);
            if (l > 0.f) q /= l;
        }
    }

    // The sizes are checked even when the caller asks for reuse: a newly made scratch mesh is
    // still empty, and copying into its arrays would write out of bounds.
    const bool sameLayout = out.GetVertexCount() == src.GetVertexCount() &&
                            out.GetNormals().size() == n.size() && out.GetTangents().size() == t.size();
    if (reuse && sameLayout) {
        // Refresh in place, so a renderer's scratch mesh only re-sends the moving attributes.
        std::copy(v.begin(), v.end(), out.EditVertices().begin());
        if (!n.empty()) std::copy(n.begin(), n.end(), out.EditNormals().begin());
        if (!t.empty()) std::copy(t.begin(), t.end(), out.EditTangents().begin());
    } else {
        // The full path also copies what deformation leaves alone: texture coordinates, colours
        // and triangles.
        out.Clear();
        out.SetIndexFormat(src.GetIndexFormat());
        out.SetVertices(std::move(v));
        out.SetNormals(std::move(n));
        out.SetTangents(std::move(t));
        out.SetUV0(src.GetUV0());
        out.SetUV1(src.GetUV1());
        if (!src.GetColorsRaw().empty()) out.SetColors(src.GetColorsRaw());
        if (!src.GetColors32Raw().empty()) out.SetColors32(src.GetColors32Raw());
        out.SetSubMeshCount(src.GetSubMeshCount());
        for (int s = 0; s < src.GetSubMeshCount(); ++s)
            out.SetTriangles(src.GetTriangles(s), s, false);
    }
    // Both paths need this, since the vertices have moved; GetBounds later reads the scratch
    // mesh's bounds.
    out.RecalculateBounds();
}

// Returns false for a null mesh, which lets GetDrawMesh return null before it dereferences the
// pointer.
bool SkinnedMeshRenderer::NeedsBake() const {
    const Mesh* m = mesh_.Get();
    if (!m) return false;
    if (!bones_.empty() && !m->GetBoneWeights().empty()) return true;
    for (float w : weights_)
        if (w != 0.f) return true;
    return false;
}

const Mesh* SkinnedMeshRenderer::GetDrawMesh() {
    const Mesh* m = mesh_.Get();
    if (!NeedsBake()) return m;
    if (!scratch_) {
        scratch_ = std::make_shared<Mesh>(m->GetName() + " (Skinned)");
        scratch_->MarkDynamic();
    }
    // In-place refresh is allowed only if the scratch mesh was last built from this same mesh at
    // the same layout and index versions. The stamps are stored after the bake, so the comparison
    // sees the previous call's values.
    Bake(*scratch_, scratchSource_ == m->GetInstanceID() && scratchLayout_ == m->GetLayoutVersion() &&
                        scratchIndices_ == m->GetIndexVersion());
    scratchSource_ = m->GetInstanceID();
    scratchLayout_ = m->GetLayoutVersion();
    scratchIndices_ = m->GetIndexVersion();
    return scratch_.get();
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    const Transform* t = GetTransform();
    const Mesh* m = mesh_.Get();
    if (!t || !m) return {};
    // The rest pose together with the last baked pose.
    Bounds b = m->GetBounds();
    if (scratch_ && NeedsBake() && scratch_->GetVertexCount() > 0) b.Encapsulate(scratch_->GetBounds());
    return TransformBounds(b, t->GetLocalToWorldMatrix());
}

}  // namespace engine

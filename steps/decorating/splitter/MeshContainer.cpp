/*
 * Copies a mesh's attributes into plain arrays, places its vertices in world space, appends the
 * vertices a cut or a cap needs, and packs a triangle list back into a mesh of its own.
 * MeshInitialize has to come first and CalculateWorldSpace second, since the second transforms in
 * place the array the first filled. New vertices go into parallel attribute lists that grow in
 * step, so one index finds the same vertex in each. CreateMesh only reads this state, which lets
 * both halves be built from one container.
 */
#include "steps/decorating/splitter/MeshContainer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace MeshSplitting {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

MeshContainer::MeshContainer(engine::MeshFilter* filter)
    : Mesh(filter ? filter->GetSharedMesh() : nullptr),
      transform(filter ? filter->GetTransform() : nullptr) {}

MeshContainer::MeshContainer(engine::SkinnedMeshRenderer* skinned)
    : Mesh(skinned ? skinned->GetSharedMesh() : nullptr),
      transform(skinned ? skinned->GetTransform() : nullptr),
      isAnimated(true) {
    // Without a renderer Mesh is null as well, so MeshInitialize returns early and the container
    // stays empty.
    if (!skinned) return;
    for (const auto& b : skinned->GetBones())
        bones.push_back(b.Get());
}

MeshContainer::MeshContainer(const engine::Mesh* mesh, engine::Transform* t) : Mesh(mesh), transform(t) {}

void MeshContainer::MeshInitialize() {
    if (!Mesh) return;
    vertices = Mesh->GetVertices();
    vertexCount = static_cast<int>(vertices.size());
    // An attribute counts only when it has one entry per vertex. With 8 vertices and 6 normals the
    // normals stay empty and HasNormals is false, so later code does not index past the end of a
    // short list.
    const auto fits = [&](const auto& v) { return static_cast<int>(v.size()) == vertexCount; };
    triangles = Mesh->GetTriangles();
    if (fits(Mesh->GetNormals())) normals = Mesh->GetNormals();
    if (fits(Mesh->GetTangents())) tangents = Mesh->GetTangents();
    if (fits(Mesh->GetUV0())) uv = Mesh->GetUV0();
    if (fits(Mesh->GetUV1())) uv2 = Mesh->GetUV1();
    if (!Mesh->GetColorsRaw().empty() || !Mesh->GetColors32Raw().empty()) {
        colors = Mesh->GetColors();
        if (!fits(colors)) colors.clear();
    }
    if (fits(Mesh->GetBoneWeights())) boneWeights = Mesh->GetBoneWeights();
    bindPoses = Mesh->GetBindPoses();
    // Still in mesh space here. CalculateWorldSpace overwrites these values, so running it twice
    // without a new MeshInitialize would apply the transform twice.
    wsVerts = vertices;

    // The reserves are only estimates of what a cut adds; the lists can still grow beyond them.
    const size_t half = static_cast<size_t>(vertexCount / 2);
    wsVertsNew.reserve(half);
    verticesNew.reserve(half);
    if (HasNormals()) normalsNew.reserve(half);
    if (HasTangents()) tangentsNew.reserve(half);
    if (HasUV()) uvNew.reserve(half);
    if (HasUV2()) uv2New.reserve(half);
    if (HasColors()) colorsNew.reserve(half);
    if (HasBoneWeights()) boneWeightsNew.reserve(half);
    const size_t tris = static_cast<size_t>(static_cast<double>(triangles.size()) * 1.5);
    trisUp.reserve(tris);
    trisDown.reserve(tris);
}

void MeshContainer::CalculateWorldSpace() {
    if (!transform) return;
    // Skinning needs both bones and weights. If either is missing, the transform alone places the
    // mesh.
    if (!isAnimated || bones.empty() || boneWeights.empty()) {
        const engine::Mat4& m = transform->GetLocalToWorldMatrix();
        for (Vec3& v : wsVerts)
            v = Vec3(m * Vec4(v, 1.f));
        return;
    }
    std::vector<engine::Mat4> boneMatrices(bones.size(), engine::Mat4(1.f));
    // A null bone keeps the identity matrix, and a bone with no bind pose uses identity in its
    // place.
    for (size_t b = 0; b < bones.size(); ++b) {
        const engine::Mat4 bind = b < bindPoses.size() ? bindPoses[b] : engine::Mat4(1.f);
        if (bones[b]) boneMatrices[b] = bones[b]->GetLocalToWorldMatrix() * bind;
    }
    const auto bone = [&](int i) -> const engine::Mat4& {
        static const engine::Mat4 kZero(0.f);
        // An index outside the bone list yields a zero matrix, so that influence drops out of the
        // sum.
        return i >= 0 && static_cast<size_t>(i) < boneMatrices.size() ? boneMatrices[static_cast<size_t>(i)]
                                                                      : kZero;
    };
    for (size_t i = 0; i < wsVerts.size(); ++i) {
        const engine::BoneWeight& w = boneWeights[i];
        engine::Mat4 m = bone(w.boneIndex0) * w.weight0 + bone(w.boneIndex1) * w.weight1 +
                         bone(w.boneIndex2) * w.weight2 + bone(w.boneIndex3) * w.weight3;
        // GLM stores columns first, so these four entries are the bottom row. Blending leaves the
        // weight sum in its last place; resetting the row keeps the matrix affine.
        m[0][3] = 0.f;
        m[1][3] = 0.f;
        m[2][3] = 0.f;
        m[3][3] = 1.f;
        wsVerts[i] = Vec3(m * Vec4(wsVerts[i], 1.f));
    }
}

// Both from and to must name source vertices, because the source lists are read directly. The
// index is taken before the pushes: with 100 source vertices and 3 new ones, the result is 103.
int MeshContainer::AddLerpVertex(int from, int to, float t) {
    const float s = std::clamp(t, 0.f, 1.f);
    const int index = TotalVertexCount();
    const size_t a = static_cast<size_t>(from), b = static_cast<size_t>(to);
    verticesNew.push_back(glm::mix(vertices[a], vertices[b], s));
    wsVertsNew.push_back(glm::mix(wsVerts[a], wsVerts[b], s));
    if (HasNormals()) normalsNew.push_back(glm::mix(normals[a], normals[b], s));
    if (HasTangents()) tangentsNew.push_back(glm::mix(tangents[a], tangents[b], s));
    if (HasUV()) uvNew.push_back(glm::mix(uv[a], uv[b], s));
    if (HasUV2()) uv2New.push_back(glm::mix(uv2[a], uv2[b], s));
    if (HasColors()) colorsNew.push_back(engine::Colors::LerpUnclamped(colors[a], colors[b], s));
    // Bone indices cannot be interpolated, so the nearer end gives its weights whole; at exactly
    // 0.5 that is the to vertex.
    if (HasBoneWeights()) boneWeightsNew.push_back(t >= 0.5f ? boneWeights[b] : boneWeights[a]);
    return index;
}

int MeshContainer::AddCapVertex(int refIndex, const Vec3& normal) {
    return AddCapVertexImpl(refIndex, normal, nullptr);
}

int MeshContainer::AddCapVertex(int refIndex, const Vec3& normal, const Vec2& capUV) {
    return AddCapVertexImpl(refIndex, normal, &capUV);
}

// refIndex may name a source vertex or one the cut added, and Pick reads from the matching list.
// The copy gets its own index, so its normal can differ from that of the surface vertex.
int MeshContainer::AddCapVertexImpl(int refIndex, const Vec3& normal, const Vec2* capUV) {
    const int index = TotalVertexCount();
    const int n = vertexCount;
    const Vec3 position = Pick(vertices, verticesNew, refIndex, n);
    // The cap never gets a world position: the cut is over by the time caps are made.
    verticesNew.push_back(position);
    if (HasUV2()) uv2New.push_back(Pick(uv2, uv2New, refIndex, n));
    if (HasColors()) colorsNew.push_back(Pick(colors, colorsNew, refIndex, n));
    if (HasBoneWeights()) boneWeightsNew.push_back(Pick(boneWeights, boneWeightsNew, refIndex, n));
    // Only attributes the source carries, so every list stays as long as the vertices.
    if (HasNormals()) normalsNew.push_back(normal);
    if (HasUV()) uvNew.push_back(capUV ? *capUV : Pick(uv, uvNew, refIndex, n));
    if (HasTangents()) {
        // A tangent must lie in the cap, so it is a cross product with the normal. Two axes are
        // tried because one may be parallel to it: for normal (0,1,0) the up product is zero and
        // the forward product gives (1,0,0).
        const Vec3 a = glm::cross(normal, Vector3Fwd);
        const Vec3 b = glm::cross(normal, Vector3Up);
        const Vec3 longer = glm::dot(a, a) > glm::dot(b, b) ? a : b;
        const float len = glm::length(longer);
        tangentsNew.push_back(len > 1e-5f ? Vec4(longer / len, 0.f) : Vector4Zero);
    }
    return index;
}

std::shared_ptr<engine::Mesh> MeshContainer::CreateMesh(const std::vector<int>& tris) const {
    auto mesh = std::make_shared<engine::Mesh>(Mesh ? Mesh->GetName() : std::string("split"));
    // Maps a container index to its place in the new mesh, with -1 for not yet seen. Triangles
    // {7,2,9, 9,2,4} give order {7,2,9,4} and outTris {0,1,2, 2,1,3}.
    std::vector<int32_t> map(static_cast<size_t>(TotalVertexCount()), -1);
    std::vector<int> outTris(tris.size());
    std::vector<int> order;
    order.reserve(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        int32_t& slot = map[static_cast<size_t>(tris[i])];
        if (slot < 0) {
            slot = static_cast<int32_t>(order.size());
            order.push_back(tris[i]);
        }
        outTris[i] = slot;
    }
    const int n = vertexCount;
    const auto gather = [&](const auto& src, const auto& added) {
        // The decay strips the const reference, leaving a writable vector of the source's type.
        std::decay_t<decltype(src)> out;
        out.reserve(order.size());
        for (int v : order)
            out.push_back(Pick(src, added, v, n));
        return out;
    };
    mesh->SetVertices(gather(vertices, verticesNew));
    if (HasNormals()) mesh->SetNormals(gather(normals, normalsNew));
    if (HasTangents()) mesh->SetTangents(gather(tangents, tangentsNew));
    if (HasUV()) mesh->SetUV0(gather(uv, uvNew));
    if (HasUV2()) mesh->SetUV1(gather(uv2, uv2New));
    if (HasColors()) mesh->SetColors(gather(colors, colorsNew));
    if (HasBoneWeights()) mesh->SetBoneWeights(gather(boneWeights, boneWeightsNew));
    mesh->SetTriangles(outTris, false);
    // Bind poses are copied whole, since the bone weights still use the same bone indices.
    mesh->SetBindPoses(bindPoses);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace MeshSplitting

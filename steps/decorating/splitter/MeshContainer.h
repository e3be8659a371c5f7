#pragma once
// The working set of one mesh being cut: the source attributes, the vertices the cut adds and the two
// triangle lists. Indices below vertexCount name source vertices; vertexCount + k names new vertex k.
// An attribute the source lacks is never carried, on new vertices nor on the halves.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshFilter;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace MeshSplitting {

class MeshContainer {
public:
    static inline const engine::Vec2 Vector2Zero{0.f, 0.f};
    static inline const engine::Vec3 Vector3Up{0.f, 1.f, 0.f};
    static inline const engine::Vec3 Vector3Fwd{0.f, 0.f, 1.f};
    static inline const engine::Vec4 Vector4Zero{0.f, 0.f, 0.f, 0.f};

    explicit MeshContainer(engine::MeshFilter* filter);
    explicit MeshContainer(engine::SkinnedMeshRenderer* skinned);
    // A bare mesh placed by a transform (none: mesh space is world space).
    MeshContainer(const engine::Mesh* mesh, engine::Transform* transform);

    const engine::Mesh* Mesh = nullptr;
    engine::Transform* transform = nullptr;
    std::vector<engine::Transform*> bones;
    bool isAnimated = false;
    int vertexCount = 0;

    std::vector<engine::Vec3> wsVerts, vertices, normals;
    std::vector<engine::Vec4> tangents;
    std::vector<engine::Vec2> uv, uv2;
    std::vector<engine::Color> colors;
    std::vector<engine::BoneWeight> boneWeights;
    std::vector<int> triangles;
    std::vector<engine::Mat4> bindPoses;

    std::vector<engine::Vec3> wsVertsNew, verticesNew, normalsNew;
    std::vector<engine::Vec4> tangentsNew;
    std::vector<engine::Vec2> uvNew, uv2New;
    std::vector<engine::Color> colorsNew;
    std::vector<engine::BoneWeight> boneWeightsNew;
    std::vector<int> trisUp, trisDown;

    bool HasNormals() const { return !normals.empty(); }
    bool HasTangents() const { return !tangents.empty(); }
    bool HasUV() const { return !uv.empty(); }
    bool HasUV2() const { return !uv2.empty(); }
    bool HasColors() const { return !colors.empty(); }
    bool HasBoneWeights() const { return !boneWeights.empty(); }

    void MeshInitialize();
    void CalculateWorldSpace();

    int AddLerpVertex(int from, int to, float t);
    // A copy of a vertex for a cap, facing along normal; its UV from the vertex, or capUV.
    int AddCapVertex(int refIndex, const engine::Vec3& normal);
    int AddCapVertex(int refIndex, const engine::Vec3& normal, const engine::Vec2& capUV);

    bool HasMeshUpper() const { return !trisUp.empty(); }
    bool HasMeshLower() const { return !trisDown.empty(); }
    bool IsMeshSplit() const { return HasMeshUpper() && HasMeshLower(); }
    std::shared_ptr<engine::Mesh> CreateMeshUpper() const { return CreateMesh(trisUp); }
    std::shared_ptr<engine::Mesh> CreateMeshLower() const { return CreateMesh(trisDown); }
    // Only the vertices the triangles use, numbered by first use; one sub-mesh; 32-bit indices past 65,535.
    std::shared_ptr<engine::Mesh> CreateMesh(const std::vector<int>& tris) const;

    int TotalVertexCount() const { return vertexCount + static_cast<int>(verticesNew.size()); }
    const engine::Vec3& WorldPosition(int index) const {
        return index < vertexCount ? wsVerts[static_cast<size_t>(index)]
                                   : wsVertsNew[static_cast<size_t>(index - vertexCount)];
    }

private:
    int AddCapVertexImpl(int refIndex, const engine::Vec3& normal, const engine::Vec2* capUV);
    template <class T>
    static const T& Pick(const std::vector<T>& src, const std::vector<T>& added, int index, int count) {
        return index < count ? src[static_cast<size_t>(index)] : added[static_cast<size_t>(index - count)];
    }
};

}  // namespace MeshSplitting

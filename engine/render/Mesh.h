#pragma once
// Mesh asset: vertex attributes, sub-meshes of triangles, blend shapes and skin data.
// Every edit bumps a version and records which vertex range changed, so the GPU upload and the
// mesh colliders can each catch up from the version they last saw (partial upload / BVH refit).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"
#include "engine/render/VertexRange.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

// Vertex attribute bits, used in change records.
enum MeshAttribute : uint32_t {
    kAttrPosition = 1u << 0,
    kAttrNormal = 1u << 1,
    kAttrTangent = 1u << 2,
    kAttrColor = 1u << 3,
    kAttrUV0 = 1u << 4,
    kAttrUV1 = 1u << 5,
    kAttrSkin = 1u << 6,
    kAttrAll = 0x7fu,
};

// Four influences per vertex; weights should add up to 1.
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    bool operator==(const BoneWeight&) const = default;
};

struct SubMeshDescriptor {
    int indexStart = 0;  // into the concatenated index list (GetTriangles())
    int indexCount = 0;
};

struct BlendShapeFrame {
    float weight = 100.f;                                          // full effect at this weight
    std::vector<Vec3> deltaVertices, deltaNormals, deltaTangents;  // normals/tangents may be empty
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // ascending weight
};

// What changed in the vertex data since a given version.
struct MeshChange {
    bool any = false;   // something changed at all
    bool full = false;  // layout or count changed, or history too old: re-read everything
    int first = 0;      // otherwise: union range of changed vertices
    int count = 0;
    uint32_t attributes = 0;  // MeshAttribute bits touched
    // Otherwise also: the changed runs themselves (sorted, disjoint), which may cover far less than the
    // union range when an edit touched scattered vertices.
    std::vector<VertexRange> ranges;
};

// Whole-array views handed out by Mesh::EditRanges; only the announced ranges may be written.
struct MeshRangeEdit {
    std::span<Vec3> vertices, normals;
    std::span<Vec4> tangents;
    std::span<Color32> colors32;
};

class Mesh : public Object {
public:
    Mesh();
    explicit Mesh(std::string name);

    // Deep copy of all data into a new mesh named like the source (readable, not yet uploaded).
    std::shared_ptr<Mesh> Clone() const;
    void CopyFrom(const Mesh& other);

    // Drops all data; keepVertexLayout keeps nothing but is accepted for familiarity.
    void Clear(bool keepVertexLayout = true);

    // ----- vertex attributes (whole arrays) -----
    int GetVertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vec3>& GetVertices() const { return vertices_; }
    const std::vector<Vec3>& GetNormals() const { return normals_; }
    const std::vector<Vec4>& GetTangents() const { return tangents_; }  // w = handedness (+1/-1)
    const std::vector<Vec2>& GetUV(int channel) const;                  // channel 0 or 1
    const std::vector<Vec2>& GetUV0() const { return uv_[0]; }
    const std::vector<Vec2>& GetUV1() const { return uv_[1]; }
    bool HasColors() const { return !colors32_.empty() || !colors_.empty(); }
    std::vector<Color32> GetColors32() const;  // converted if the mesh holds float colours
    std::vector<Color> GetColors() const;      // converted if the mesh holds byte colours
    // Direct read of the stored form (one of them is empty).
    const std::vector<Color32>& GetColors32Raw() const { return colors32_; }
    const std::vector<Color>& GetColorsRaw() const { return colors_; }

    // Setting positions with a different count drops attributes whose length no longer matches.
    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetTangents(std::vector<Vec4> t);
    void SetUV(int channel, std::vector<Vec2> uv);
    void SetUV0(std::vector<Vec2> uv) { SetUV(0, std::move(uv)); }
    void SetUV1(std::vector<Vec2> uv) { SetUV(1, std::move(uv)); }
    void SetColors32(std::vector<Color32> c);
    void SetColors(std::vector<Color> c);

    // ----- partial edits: writable views of [first, first+count) that record the change -----
    // count -1 means "to the end". Out-of-range requests are clipped (and logged).
    std::span<Vec3> EditVertices(int first = 0, int count = -1);
    std::span<Vec3> EditNormals(int first = 0, int count = -1);
    std::span<Vec4> EditTangents(int first = 0, int count = -1);
    std::span<Color32> EditColors32(int first = 0, int count = -1);  // needs byte colours present
    std::span<Color> EditColors(int first = 0, int count = -1);      // needs float colours present
    std::span<Vec2> EditUV(int channel, int first = 0, int count = -1);
    // One edit of several runs of vertices (sorted, disjoint), recorded as a single change so that
    // uploads and colliders send only those runs. Positions, normals, tangents and byte colours only;
    // the views of attributes not asked for, or absent, are empty. Bad ranges are logged and dropped.
    MeshRangeEdit EditRanges(std::span<const VertexRange> ranges, uint32_t attributes);

    // ----- triangles -----
    IndexFormat GetIndexFormat() const { return indexFormat_; }
    void SetIndexFormat(IndexFormat f);
    int GetSubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int n);
    // All sub-meshes concatenated.
    const std::vector<uint32_t>& GetIndices() const { return indices_; }
    std::vector<int> GetTriangles() const;
    std::vector<int> GetTriangles(int subMesh) const;
    SubMeshDescriptor GetSubMesh(int subMesh) const;
    // Replaces everything with one sub-mesh.
    void SetTriangles(std::span<const int> triangles, bool calculateBounds = true);
    void SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds = true);
    void SetTriangles(const std::vector<int>& triangles, bool calculateBounds = true) {
        SetTriangles(std::span<const int>(triangles), calculateBounds);
    }
    void SetTriangles(const std::vector<int>& triangles, int subMesh, bool calculateBounds = true) {
        SetTriangles(std::span<const int>(triangles), subMesh, calculateBounds);
    }

    // ----- bounds and derived data -----
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Area-weighted face normals accumulated per vertex index (split vertices stay split).
    void RecalculateNormals();
    // Per-vertex tangents from UV0 and normals; w holds the bitangent sign. Needs UV0 and normals.
    void RecalculateTangents();

    // ----- blend shapes -----
    int GetBlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const std::string& GetBlendShapeName(int shape) const;
    int GetBlendShapeIndex(std::string_view name) const;  // -1 when absent
    int GetBlendShapeFrameCount(int shape) const;
    float GetBlendShapeFrameWeight(int shape, int frame) const;
    // Copies the frame's deltas into the given vectors (resized to the vertex count; empty deltas -> zeros).
    bool GetBlendShapeFrameVertices(int shape, int frame, std::vector<Vec3>* deltaVertices,
                                    std::vector<Vec3>* deltaNormals, std::vector<Vec3>* deltaTangents) const;
    const BlendShapeFrame* GetBlendShapeFrame(int shape, int frame) const;
    // Adds a frame to the named shape (created if new). Frame weights must increase; arrays must match the
    // vertex count (normals/tangents may be empty). Returns false and logs on bad input.
    bool AddBlendShapeFrame(std::string_view name, float frameWeight, std::vector<Vec3> deltaVertices,
                            std::vector<Vec3> deltaNormals = {}, std::vector<Vec3> deltaTangents = {});
    void ClearBlendShapes();

    // ----- skin -----
    const std::vector<BoneWeight>& GetBoneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    const std::vector<Mat4>& GetBindPoses() const { return bindPoses_; }
    void SetBindPoses(std::vector<Mat4> b);

    // ----- flags -----
    // Our meshes always keep their CPU copy; the flag is kept for callers that check it.
    bool IsReadable() const { return readable_; }
    void UploadMeshData(bool markNoLongerReadable);
    void MarkDynamic() { dynamic_ = true; }
    bool IsDynamic() const { return dynamic_; }

    // ----- change tracking -----
    uint64_t GetVertexVersion() const { return vertexVersion_; }
    uint64_t GetIndexVersion() const { return indexVersion_; }
    // Bumped when the vertex count or set of present attributes changes (buffers must be reallocated).
    uint64_t GetLayoutVersion() const { return layoutVersion_; }
    uint64_t GetBlendShapeVersion() const { return blendShapeVersion_; }
    // Union of vertex changes after `version` (as returned by GetVertexVersion() earlier).
    MeshChange GetVertexChangesSince(uint64_t version) const;
    // Records an edit done outside the Edit* views (for instance through const_cast by a tool).
    void MarkVerticesChanged(int first, int count, uint32_t attributes);

private:
    struct ChangeRecord {
        uint64_t version;
        int first, count;
        uint32_t attributes;
        bool full;
        std::vector<VertexRange> ranges;  // empty: the single range above
    };
    void RecordChange(int first, int count, uint32_t attributes, bool full,
                      std::vector<VertexRange> ranges = {});
    void LayoutChanged(uint32_t attributes);
    bool ClipRange(int& first, int& count, int size, const char* what) const;
    void CheckIndexFormat();
    bool ValidTriangles(std::span<const int> triangles) const;

    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec4> tangents_;
    std::vector<Vec2> uv_[2];
    std::vector<Color32> colors32_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    std::vector<SubMeshDescriptor> subMeshes_;
    std::vector<BlendShape> blendShapes_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Mat4> bindPoses_;
    Bounds bounds_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    bool readable_ = true;
    bool dynamic_ = false;

    uint64_t vertexVersion_ = 1, indexVersion_ = 1, layoutVersion_ = 1, blendShapeVersion_ = 1;
    std::vector<ChangeRecord> changes_;  // recent history, oldest first
    uint64_t oldestTracked_ = 1;         // versions before this cannot be answered precisely
};

}  // namespace engine

#pragma once
// Triangle-mesh collision shape that follows a deforming mesh by refitting its tree instead of rebuilding it.
// The tree is Bullet's quantized (compressed) BVH, built over a box padded beyond the mesh so vertices may
// move outwards without leaving the quantization range; moving past the padding, a change of topology or
// many refits in a row (tree quality drifts as the shape changes) rebuild it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Types.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;
class btCollisionShape;

namespace engine {

class MeshShape {
public:
    enum class Update { None, Refit, Rebuild };

    MeshShape();
    ~MeshShape();
    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    // Builds from scratch. False (shape left empty) when there are no triangles or an index is out of range.
    bool Build(std::span<const Vec3> positions, std::span<const uint32_t> indices);
    // Catches up with new positions of the same mesh. A hint range (first, count) limits the comparison to
    // the vertices an edit reported; without one every vertex is compared.
    Update SetPositions(std::span<const Vec3> positions, int hintFirst = 0, int hintCount = -1);
    // Rebuilds the tree over the current positions (a stroke ended; quality is back to a fresh build).
    void Rebuild();

    bool IsValid() const { return shape_ != nullptr; }
    btBvhTriangleMeshShape* GetShape() const { return shape_.get(); }
    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<int32_t>& Indices() const { return indices_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    int RefitsSinceBuild() const { return refits_; }
    int BuildCount() const { return builds_; }
    Vec3 QuantizationMin() const { return quantMin_; }
    Vec3 QuantizationMax() const { return quantMax_; }

    // Refits in a row before the next change rebuilds instead.
    void SetMaxRefits(int n) { maxRefits_ = n; }

private:
    void CreateShape();

    std::vector<Vec3> positions_;
    std::vector<int32_t> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
    Vec3 quantMin_{0.f}, quantMax_{0.f};
    int refits_ = 0;
    int builds_ = 0;
    int maxRefits_ = 256;
};

}  // namespace engine

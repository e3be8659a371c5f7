#pragma once
// Triangle-mesh collision shape that follows a deforming mesh by refitting its tree instead of rebuilding it.
// The tree is Bullet's quantized (compressed) BVH, built over a box padded beyond the mesh so vertices may
// move outwards without leaving the quantization range; moving past the padding or a change of topology
// rebuilds it. Refits keep every query exact but wear the tree's quality down, so after many of them the
// shape asks for a fresh tree, which is built on a worker thread and swapped in when ready: a frame never
// pays for a whole build while the player is sculpting.

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/VertexRange.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;
class btCollisionShape;

namespace engine {

class MeshShape {
public:
    enum class Update { None, Refit, Rebuild };

    // Refits after which the tree counts as worn (NeedsRebuild).
    static constexpr int kWornRefits = 256;

    MeshShape();
    ~MeshShape();
    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    // Builds from scratch. False (shape left empty) when there are no triangles or an index is out of range.
    bool Build(std::span<const Vec3> positions, std::span<const uint32_t> indices);
    // Catches up with new positions of the same mesh. A hint range (first, count) limits the comparison to
    // the vertices an edit reported; without one every vertex is compared.
    Update SetPositions(std::span<const Vec3> positions, int hintFirst = 0, int hintCount = -1);
    // The same, comparing only the vertices of the given runs (sorted, disjoint).
    Update SetPositions(std::span<const Vec3> positions, std::span<const VertexRange> ranges);
    // Rebuilds the tree over the current positions now (quality is back to a fresh build).
    void Rebuild();

    // Many refits since the last build and no fresh tree on its way.
    bool NeedsRebuild() const;
    // Starts building a fresh tree over the current positions on a worker thread; queries keep using the
    // refitted tree until Poll swaps the new one in. Does nothing while one is on its way.
    void StartRebuild();
    bool RebuildPending() const { return pending_.valid(); }
    // Swaps a finished background tree in (catching it up with edits made meanwhile). True when the shape
    // changed, so wrappers of GetShape() must be made again. `wait` blocks until it is done.
    bool Poll(bool wait = false);

    bool IsValid() const { return tree_.shape != nullptr; }
    btBvhTriangleMeshShape* GetShape() const { return tree_.shape.get(); }
    const std::vector<Vec3>& Positions() const { return tree_.positions; }
    const std::vector<int32_t>& Indices() const;
    int TriangleCount() const { return static_cast<int>(Indices().size() / 3); }
    int RefitsSinceBuild() const { return refits_; }
    int BuildCount() const { return builds_; }
    Vec3 QuantizationMin() const { return tree_.quantMin; }
    Vec3 QuantizationMax() const { return tree_.quantMax; }

    // Refits in a row before the next change rebuilds in place instead (by default it never does).
    void SetMaxRefits(int n) { maxRefits_ = n; }

private:
    // The arrays a tree was built over and the Bullet objects that point into them.
    struct Tree {
        std::vector<Vec3> positions;
        std::shared_ptr<const std::vector<int32_t>> indices;  // shared by a tree and its rebuilds
        Vec3 quantMin{0.f}, quantMax{0.f};
        std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
        // For refits that touch only the changed triangles' leaves and their ancestors.
        std::vector<int> vertexTriStart, vertexTris;  // triangles around each vertex
        std::vector<int> leafOf;                      // tree leaf of each triangle
        struct NodeLinks {
            int parent = -1;     // -1 at the root
            int header = -1;     // subtree header rooted here, or -1
            uint32_t seen = 0;   // stamp of the last refit that reached it
            uint32_t depth = 0;  // 0 at the root
        };
        std::vector<NodeLinks> links;  // one per tree node, side by side for the refit's walks
        uint32_t stamp = 0;
        Tree();
        ~Tree();
        Tree(Tree&&) noexcept;
        Tree& operator=(Tree&&) noexcept;
    };
    static Tree MakeTree(std::vector<Vec3> positions, std::shared_ptr<const std::vector<int32_t>> indices);
    static void MapTree(Tree& t);
    // Refits the leaves of the triangles around the changed vertices, then their ancestors.
    void RefitAround(std::span<const int> changedVertices, Vec3 mn, Vec3 mx);
    void Adopt(Tree t);
    void DropPending();

    Tree tree_;
    Tree retired_;  // the tree before the last swap, kept while wrappers may still point at it
    std::future<Tree> pending_;
    std::vector<int> pendingChanged_;         // vertices edited while a tree is on its way
    Vec3 pendingMin_{0.f}, pendingMax_{0.f};  // box of the edits made while a tree is on its way
    int refits_ = 0;
    int builds_ = 0;
    int maxRefits_ = -1;
    std::vector<int> changed_;
    std::vector<std::vector<int>> dirtyByDepth_;
};

}  // namespace engine

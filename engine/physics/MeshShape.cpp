#include "engine/physics/MeshShape.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

bool Inside(Vec3 p, Vec3 mn, Vec3 mx) {
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

constexpr float kBig = std::numeric_limits<float>::max();

// Merges node i's box again from its children, down to the subtree roots (refitted or unchanged).
void MergeAboveSubtrees(QuantizedNodeArray& nodes, const std::vector<int>& roots, int i) {
    if (nodes[i].isLeafNode() || std::binary_search(roots.begin(), roots.end(), i)) return;
    const int left = i + 1;
    const int right = nodes[left].isLeafNode() ? left + 1 : left + nodes[left].getEscapeIndex();
    MergeAboveSubtrees(nodes, roots, left);
    MergeAboveSubtrees(nodes, roots, right);
    for (int k = 0; k < 3; ++k) {
        nodes[i].m_quantizedAabbMin[k] =
            std::min(nodes[left].m_quantizedAabbMin[k], nodes[right].m_quantizedAabbMin[k]);
        nodes[i].m_quantizedAabbMax[k] =
            std::max(nodes[left].m_quantizedAabbMax[k], nodes[right].m_quantizedAabbMax[k]);
    }
}

// Bullet's partial refit stops at the roots of its subtrees: the nodes above them keep their old boxes, so a
// ray that misses where the surface was would miss where it is now. Those nodes are about as few as the
// subtrees.
void RefitBox(btBvhTriangleMeshShape& shape, Vec3 mn, Vec3 mx) {
    shape.partialRefitTree(ToBt(mn), ToBt(mx));
    btOptimizedBvh* bvh = shape.getOptimizedBvh();
    if (!bvh || !bvh->isQuantized() || bvh->getQuantizedNodeArray().size() == 0) return;
    BvhSubtreeInfoArray& subtrees = bvh->getSubtreeInfoArray();
    std::vector<int> roots;
    roots.reserve(static_cast<size_t>(subtrees.size()));
    for (int i = 0; i < subtrees.size(); ++i)
        roots.push_back(subtrees[i].m_rootNodeIndex);
    std::sort(roots.begin(), roots.end());
    MergeAboveSubtrees(bvh->getQuantizedNodeArray(), roots, 0);
}

}  // namespace

MeshShape::Tree::Tree() = default;
MeshShape::Tree::~Tree() = default;
MeshShape::Tree::Tree(Tree&&) noexcept = default;
MeshShape::Tree& MeshShape::Tree::operator=(Tree&&) noexcept = default;

MeshShape::MeshShape() = default;

MeshShape::~MeshShape() {
    DropPending();
}

void MeshShape::DropPending() {
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    editedSincePending_ = false;
}

// Runs on the worker thread too: it touches nothing but its own arrays.
MeshShape::Tree MeshShape::MakeTree(std::vector<Vec3> positions, std::vector<int32_t> indices) {
    Tree t;
    t.positions = std::move(positions);
    t.indices = std::move(indices);
    Vec3 mn(kBig), mx(-kBig);
    for (const Vec3& p : t.positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Room to grow: a quarter of the size on every side, and never a flat box.
    const Vec3 size = mx - mn;
    const float largest = std::max({size.x, size.y, size.z});
    const Vec3 pad(0.25f * largest + 0.01f);
    t.quantMin = mn - pad;
    t.quantMax = mx + pad;

    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(t.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(t.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int32_t);
    part.m_numVertices = static_cast<int>(t.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(t.positions.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    t.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    t.meshInterface->addIndexedMesh(part, PHY_INTEGER);
    t.shape = std::make_unique<btBvhTriangleMeshShape>(t.meshInterface.get(), true, ToBt(t.quantMin),
                                                       ToBt(t.quantMax), true);
    return t;
}

void MeshShape::Adopt(Tree t) {
    retired_ = std::move(tree_);
    tree_ = std::move(t);
    refits_ = 0;
    ++builds_;
}

bool MeshShape::Build(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
    DropPending();
    retired_ = Tree();
    tree_ = Tree();
    refits_ = 0;
    if (indices.size() < 3 || indices.size() % 3 != 0 || positions.empty()) return false;
    for (uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    Adopt(MakeTree(std::vector<Vec3>(positions.begin(), positions.end()),
                   std::vector<int32_t>(indices.begin(), indices.end())));
    return true;
}

void MeshShape::Rebuild() {
    if (tree_.positions.empty()) return;
    DropPending();
    Adopt(MakeTree(tree_.positions, tree_.indices));
}

bool MeshShape::NeedsRebuild() const {
    return IsValid() && refits_ >= kWornRefits && !pending_.valid();
}

void MeshShape::StartRebuild() {
    if (!IsValid() || pending_.valid()) return;
    editedSincePending_ = false;
    pendingMin_ = Vec3(kBig);
    pendingMax_ = Vec3(-kBig);
    pending_ = std::async(std::launch::async, &MeshShape::MakeTree, tree_.positions, tree_.indices);
}

bool MeshShape::Poll(bool wait) {
    if (!pending_.valid()) return false;
    if (!wait && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Tree t = pending_.get();
    const bool edited = editedSincePending_;
    editedSincePending_ = false;
    if (t.positions.size() != tree_.positions.size()) return false;
    bool fits = true;
    if (edited) {
        // Edits made while it was built: same buffer, new positions, then one refit over their box.
        std::copy(tree_.positions.begin(), tree_.positions.end(), t.positions.begin());
        for (const Vec3& p : t.positions)
            if (!Inside(p, t.quantMin, t.quantMax)) fits = false;
    }
    if (!fits) {
        Rebuild();
        return true;
    }
    if (edited) RefitBox(*t.shape, pendingMin_, pendingMax_);
    Adopt(std::move(t));
    return true;
}

MeshShape::Update MeshShape::SetPositions(std::span<const Vec3> positions, int hintFirst, int hintCount) {
    VertexRange all{0, static_cast<int>(positions.size())};
    if (hintCount >= 0) {
        all.first = std::clamp(hintFirst, 0, all.count);
        all.count = std::clamp(hintCount, 0, all.count - all.first);
    }
    return SetPositions(positions, std::span<const VertexRange>(&all, 1));
}

MeshShape::Update MeshShape::SetPositions(std::span<const Vec3> positions,
                                          std::span<const VertexRange> ranges) {
    if (!IsValid()) return Update::None;
    std::vector<Vec3>& was = tree_.positions;
    if (positions.size() != was.size()) {
        // Another vertex count means another mesh: the indices may no longer fit.
        return Update::None;
    }
    const int n = static_cast<int>(positions.size());
    Vec3 mn(kBig), mx(-kBig);
    bool changed = false, outside = false;
    for (const VertexRange& r : ranges) {
        const int last = std::min(r.End(), n);
        for (int i = std::max(r.first, 0); i < last; ++i) {
            const Vec3& now = positions[i];
            if (now == was[i]) continue;
            changed = true;
            // The box must reach the nodes that held the old triangles and cover where they are now.
            mn = glm::min(mn, glm::min(now, was[i]));
            mx = glm::max(mx, glm::max(now, was[i]));
            if (!Inside(now, tree_.quantMin, tree_.quantMax)) outside = true;
            was[i] = now;
        }
    }
    if (!changed) return Update::None;
    if (outside || (maxRefits_ >= 0 && refits_ >= maxRefits_)) {
        Rebuild();
        return Update::Rebuild;
    }
    RefitBox(*tree_.shape, mn, mx);
    ++refits_;
    if (pending_.valid()) {
        editedSincePending_ = true;
        pendingMin_ = glm::min(pendingMin_, mn);
        pendingMax_ = glm::max(pendingMax_, mx);
    }
    return Update::Refit;
}

}  // namespace engine

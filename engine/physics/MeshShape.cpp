/*
 * Holds a triangle mesh as a Bullet bounding-box tree and follows vertex edits by refitting the
 * boxes they touch. Build checks and copies the input, MakeTree makes the tree, and MapTree links
 * vertices to triangles, leaves and parents so that RefitAround can climb from an edit to the
 * root. SetPositions refits, or rebuilds at once when an edit leaves the tree's box or the refit
 * limit is reached. StartRebuild builds from a snapshot on a worker thread, and a later Poll swaps
 * the result in after replaying the edits made meanwhile.
 */
#include "engine/physics/MeshShape.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

// The faces count as inside. A NaN coordinate fails the comparisons and so counts as outside.
bool Inside(Vec3 p, Vec3 mn, Vec3 mx) {
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

constexpr float kBig = std::numeric_limits<float>::max();

// Merges node i's box again from its children, down to the subtree roots (refitted or unchanged).
void MergeAboveSubtrees(QuantizedNodeArray& nodes, const std::vector<int>& roots, int i) {
    if (nodes[i].isLeafNode() || std::binary_search(roots.begin(), roots.end(), i)) return;
    const int left = i + 1;
    // Nodes lie in depth-first order: the left child follows its parent, and the right child
    // follows the whole left subtree. A leaf takes one slot; an inner node's escape index is its
    // subtree's size. With the left child at 1 and an escape index of 3, the right child is at 4.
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
    // MergeAboveSubtrees finds roots by binary search, which needs them sorted.
    std::sort(roots.begin(), roots.end());
    MergeAboveSubtrees(bvh->getQuantizedNodeArray(), roots, 0);
}

// Bullet keeps the shape's own box protected; refits done here must still grow it.
class RefitBvhShape : public btBvhTriangleMeshShape {
public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;
    // Only ever widens the box, so it may stay larger than the mesh until the next rebuild.
    void Grow(const btVector3& mn, const btVector3& mx) {
        m_localAabbMin.setMin(mn);
        m_localAabbMax.setMax(mx);
    }
};

}  // namespace

MeshShape::Tree::Tree() = default;
MeshShape::Tree::~Tree() = default;
// Bullet holds raw pointers into the position and index arrays. Moving a vector hands over its
// buffer, so those pointers stay valid when a tree moves.
MeshShape::Tree::Tree(Tree&&) noexcept = default;
MeshShape::Tree& MeshShape::Tree::operator=(Tree&&) noexcept = default;

MeshShape::MeshShape() = default;

MeshShape::~MeshShape() {
    DropPending();
}

void MeshShape::DropPending() {
    // Waits without fetching the result, so the finished tree, or an exception from the worker, is
    // simply discarded.
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    pendingChanged_.clear();
}

// Runs on the worker thread too: it touches nothing but its own arrays.
const std::vector<int32_t>& MeshShape::Indices() const {
    static const std::vector<int32_t> none;
    return tree_.indices ? *tree_.indices : none;
}

// Takes its own copy of the positions, so it can run on a worker while SetPositions edits the live
// ones. The indices are shared, which works because they are const.
MeshShape::Tree MeshShape::MakeTree(std::vector<Vec3> positions,
                                    std::shared_ptr<const std::vector<int32_t>> indices) {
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
    // The pad follows the longest side: a flat 4 by 0 by 4 sheet gets about 1.01 on every axis, so
    // its vertices can rise that far before an edit forces a rebuild.
    const Vec3 pad(0.25f * largest + 0.01f);
    t.quantMin = mn - pad;
    t.quantMax = mx + pad;

    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(t.indices->size() / 3);
    // Bullet reads these arrays in place, so they must live as long as the shape and must not be
    // reallocated.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(t.indices->data());
    part.m_triangleIndexStride = 3 * sizeof(int32_t);
    part.m_numVertices = static_cast<int>(t.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(t.positions.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    t.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    t.meshInterface->addIndexedMesh(part, PHY_INTEGER);
    // Node boxes are stored as integer steps within this fixed box. Positions beyond it would be
    // clamped, which is why edits outside it lead to a rebuild.
    t.shape = std::make_unique<RefitBvhShape>(t.meshInterface.get(), true, ToBt(t.quantMin), ToBt(t.quantMax),
                                              true);
    MapTree(t);
    return t;
}

void MeshShape::MapTree(Tree& t) {
    const int vertexCount = static_cast<int>(t.positions.size());
    const std::vector<int32_t>& indices = *t.indices;
    const int triangles = static_cast<int>(indices.size() / 3);
    // Triangles per vertex, packed in one array with start offsets. Triangles (0,1,2) and (0,2,3)
    // give starts 0,2,3,5,6 and the list 0,1,0,0,1,1, so vertex 2 owns entries 3 and 4. Indices
    // must be below the vertex count, which Build checks.
    t.vertexTriStart.assign(vertexCount + 1, 0);
    for (int32_t v : indices)
        ++t.vertexTriStart[v + 1];
    for (int v = 0; v < vertexCount; ++v)
        t.vertexTriStart[v + 1] += t.vertexTriStart[v];
    t.vertexTris.resize(indices.size());
    // One write cursor per vertex, starting at its offset; the final total is left out because it
    // belongs to no vertex.
    std::vector<int> fill(t.vertexTriStart.begin(), t.vertexTriStart.end() - 1);
    for (size_t k = 0; k < indices.size(); ++k)
        t.vertexTris[fill[indices[k]]++] = static_cast<int>(k / 3);

    btOptimizedBvh* bvh = t.shape->getOptimizedBvh();
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    const int count = 2 * triangles - 1;  // a leaf per triangle, in depth-first order
    t.leafOf.assign(triangles, -1);
    t.links.assign(count, {});
    if (!bvh->isQuantized() || nodes.size() < count) {
        t.leafOf.clear();  // unknown layout: refits fall back to Bullet's own
        return;
    }
    for (int i = 0; i < count; ++i) {
        const btQuantizedBvhNode& n = nodes[i];
        if (n.isLeafNode()) {
            if (n.getTriangleIndex() < triangles) t.leafOf[n.getTriangleIndex()] = i;
            continue;
        }
        const int left = i + 1;
        const int right = left + (nodes[left].isLeafNode() ? 1 : nodes[left].getEscapeIndex());
        // Parents precede their children in the array, so a node's depth is already known when its
        // children are reached and one pass is enough.
        const uint32_t d = t.links[i].depth + 1;
        t.links[left].parent = i;
        t.links[left].depth = d;
        if (right < count) {
            t.links[right].parent = i;
            t.links[right].depth = d;
        }
    }
    const BvhSubtreeInfoArray& headers = bvh->getSubtreeInfoArray();
    // Subtree headers carry their own copy of the root node's box, so a refit needs to find the
    // header from the node.
    for (int h = 0; h < headers.size(); ++h)
        if (headers[h].m_rootNodeIndex >= 0 && headers[h].m_rootNodeIndex < count)
            t.links[headers[h].m_rootNodeIndex].header = h;
    // A triangle without a leaf would make RefitAround index with -1; clearing the map selects the
    // fallback for the whole tree.
    if (std::find(t.leafOf.begin(), t.leafOf.end(), -1) != t.leafOf.end()) t.leafOf.clear();
}

// The tree's positions must already hold the new values. The box must cover the edited vertices
// both before and after the move, since the fallback uses it to find the nodes to refit.
void MeshShape::RefitAround(std::span<const int> changedVertices, Vec3 mn, Vec3 mx) {
    Tree& t = tree_;
    auto* shape = static_cast<RefitBvhShape*>(t.shape.get());
    if (t.leafOf.empty()) {
        RefitBox(*shape, mn, mx);
        return;
    }
    // A node is visited when its mark equals the current stamp, which saves clearing the marks on
    // each call. When the counter wraps to 0 they are reset, or very old marks could pass for
    // current ones.
    if (++t.stamp == 0) {
        for (Tree::NodeLinks& l : t.links)
            l.seen = 0;
        t.stamp = 1;
    }
    btOptimizedBvh* bvh = shape->getOptimizedBvh();
    QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    for (auto& level : dirtyByDepth_)
        level.clear();
    auto dirty = [this, &t](int node) {
        const size_t d = t.links[node].depth;
        if (dirtyByDepth_.size() <= d) dirtyByDepth_.resize(d + 1);
        dirtyByDepth_[d].push_back(node);
    };
    for (int v : changedVertices)
        for (int k = t.vertexTriStart[v]; k < t.vertexTriStart[v + 1]; ++k) {
            const int tri = t.vertexTris[k];
            const int leaf = t.leafOf[tri];
            // A triangle with several edited vertices is reached once per vertex but needs only
            // one refit.
            if (t.links[leaf].seen == t.stamp) continue;
            t.links[leaf].seen = t.stamp;
            Vec3 lo(kBig), hi(-kBig);
            for (int c = 0; c < 3; ++c) {
                const Vec3& p = t.positions[(*t.indices)[3 * tri + c]];
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // The last argument picks the rounding: 0 rounds the minimum down and 1 rounds the
            // maximum up, so the stored box still encloses the triangle.
            bvh->quantizeWithClamp(nodes[leaf].m_quantizedAabbMin, ToBt(lo), 0);
            bvh->quantizeWithClamp(nodes[leaf].m_quantizedAabbMax, ToBt(hi), 1);
            dirty(leaf);
            // The climb can stop at the first marked ancestor, because whoever marked it also
            // marked and queued everything above it.
            for (int p = t.links[leaf].parent; p >= 0 && t.links[p].seen != t.stamp; p = t.links[p].parent) {
                t.links[p].seen = t.stamp;
                dirty(p);
            }
        }
    // Deepest first, so each parent takes the union of children already refitted.
    BvhSubtreeInfoArray& headers = bvh->getSubtreeInfoArray();
    for (auto level = dirtyByDepth_.rbegin(); level != dirtyByDepth_.rend(); ++level)
        for (int i : *level) {
            btQuantizedBvhNode& n = nodes[i];
            if (!n.isLeafNode()) {
                const btQuantizedBvhNode& l = nodes[i + 1];
                const btQuantizedBvhNode& r = nodes[i + 1 + (l.isLeafNode() ? 1 : l.getEscapeIndex())];
                for (int a = 0; a < 3; ++a) {
                    n.m_quantizedAabbMin[a] = std::min(l.m_quantizedAabbMin[a], r.m_quantizedAabbMin[a]);
                    n.m_quantizedAabbMax[a] = std::max(l.m_quantizedAabbMax[a], r.m_quantizedAabbMax[a]);
                }
            }
            // Without this copy, queries that start from the subtree headers would still test the
            // old box.
            if (t.links[i].header >= 0) headers[t.links[i].header].setAabbFromQuantizeNode(n);
        }
    shape->Grow(ToBt(mn), ToBt(mx));
}

void MeshShape::Adopt(Tree t) {
    // The replaced tree stays alive until the next replacement, so a shape pointer taken from it
    // survives one Adopt, but not a second or a Build.
    retired_ = std::move(tree_);
    tree_ = std::move(t);
    refits_ = 0;
    ++builds_;
}

bool MeshShape::Build(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
    DropPending();
    // The old trees go before the input is checked, so a failed Build leaves the object empty
    // rather than on its former mesh.
    retired_ = Tree();
    tree_ = Tree();
    refits_ = 0;
    if (indices.size() < 3 || indices.size() % 3 != 0 || positions.empty()) return false;
    for (uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    Adopt(MakeTree(std::vector<Vec3>(positions.begin(), positions.end()),
                   std::make_shared<const std::vector<int32_t>>(indices.begin(), indices.end())));
    return true;
}

void MeshShape::Rebuild() {
    if (tree_.positions.empty()) return;
    DropPending();
    // Both arguments are copied, so the live tree stays whole until the new one is ready for
    // Adopt.
    Adopt(MakeTree(tree_.positions, tree_.indices));
}

bool MeshShape::NeedsRebuild() const {
    // Stays false while a background build is pending, so repeated checks don't ask for another.
    return IsValid() && refits_ >= kWornRefits && !pending_.valid();
}

void MeshShape::StartRebuild() {
    if (!IsValid() || pending_.valid()) return;
    pendingChanged_.clear();
    pendingMin_ = Vec3(kBig);
    pendingMax_ = Vec3(-kBig);
    try {
        // The arguments are copied on the calling thread before the worker starts, so later edits
        // cannot reach its snapshot.
        pending_ = std::async(std::launch::async, &MeshShape::MakeTree, tree_.positions, tree_.indices);
    } catch (const std::system_error&) {
        // No thread to be had (a loaded device): build it here instead of ending the game.
        Rebuild();
    }
}

// Returns true when the tree was replaced, so the shape is a new object. Otherwise nothing was
// pending, the build is unfinished, or its result was dropped.
bool MeshShape::Poll(bool wait) {
    if (!pending_.valid()) return false;
    if (!wait && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Tree t = pending_.get();
    std::vector<int> edited;
    // Takes the list over and leaves the member empty for the next background build.
    edited.swap(pendingChanged_);
    if (t.positions.size() != tree_.positions.size()) return false;
    // Edits made while it was built: the new tree takes the current positions and refits around them.
    for (int v : edited) {
        t.positions[v] = tree_.positions[v];
        // The new tree's box comes from the snapshot, so an edit that fitted the old tree's box
        // may still lie outside this one.
        if (!Inside(t.positions[v], t.quantMin, t.quantMax)) {
            Rebuild();
            return true;
        }
    }
    const Vec3 mn = pendingMin_, mx = pendingMax_;
    Adopt(std::move(t));
    // Must follow Adopt, because RefitAround works on the current tree. A vertex edited several
    // times may be listed repeatedly; the stamps absorb that.
    if (!edited.empty()) RefitAround(edited, mn, mx);
    return true;
}

MeshShape::Update MeshShape::SetPositions(std::span<const Vec3> positions, int hintFirst, int hintCount) {
    VertexRange all{0, static_cast<int>(positions.size())};
    // A negative count means the whole mesh. Otherwise the hint is cut to fit: with 100 vertices,
    // first 90 and count 20 become 90 and 10.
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
    changed_.clear();
    Vec3 mn(kBig), mx(-kBig);
    bool changed = false, outside = false;
    for (const VertexRange& r : ranges) {
        const int last = std::min(r.End(), n);
        for (int i = std::max(r.first, 0); i < last; ++i) {
            const Vec3& now = positions[i];
            // Accepted edits are stored straight away, so overlapping ranges find no difference
            // the second time and list a vertex once.
            if (now == was[i]) continue;
            changed = true;
            // The box must reach the nodes that held the old triangles and cover where they are now.
            mn = glm::min(mn, glm::min(now, was[i]));
            mx = glm::max(mx, glm::max(now, was[i]));
            if (!Inside(now, tree_.quantMin, tree_.quantMax)) outside = true;
            was[i] = now;
            changed_.push_back(i);
        }
    }
    if (!changed) return Update::None;
    // A negative limit means no limit. With a limit of 3, three changes refit and the fourth
    // rebuilds. The positions are already updated here, so Rebuild picks up the whole edit.
    if (outside || (maxRefits_ >= 0 && refits_ >= maxRefits_)) {
        Rebuild();
        return Update::Rebuild;
    }
    RefitAround(changed_, mn, mx);
    ++refits_;
    // The worker's snapshot lacks this edit, so it is logged for Poll to replay. The merged box
    // keeps both old and new places covered.
    if (pending_.valid()) {
        pendingChanged_.insert(pendingChanged_.end(), changed_.begin(), changed_.end());
        pendingMin_ = glm::min(pendingMin_, mn);
        pendingMax_ = glm::max(pendingMax_, mx);
    }
    return Update::Refit;
}

}  // namespace engine

/*
 * Narrows a brush stroke to the vertices that could lie under it. Build splits the vertex indices
 * at the median into nested ranges of order_, then fits a box to each node; Include widens those
 * boxes later. Candidates walks down from the root, drops a subtree as soon as its projected box
 * misses the brush circle, and copies out the index ranges of the leaves it reaches. The boxes may
 * be too large but must not be too small, or strokes would skip vertices.
 */
#include "steps/sculpting/core/SculptVertexTree.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "steps/sculpting/core/ViewportProjector.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kBig = std::numeric_limits<float>::max();
// Projected corners and vertices round differently; a margin keeps the test conservative.
constexpr float kMargin = 1e-4f;
// Closer to the camera plane than this a box has no usable screen bounds: it is always searched.
constexpr float kMinW = 1e-6f;
}  // namespace

void SculptVertexTree::Clear() {
    nodes_.clear();
    order_.clear();
}

void SculptVertexTree::Build(std::span<const Vec3> start, std::span<const Vec3> offsets,
                             std::span<const Vec3> current) {
    Clear();
    const size_t n = start.size();
    // Mismatched lengths leave the tree empty, and Candidates then appends nothing; Empty() tells
    // that case apart from a stroke that misses.
    if (n == 0 || offsets.size() != n || current.size() != n) return;
    std::vector<Vec3> centres(n), ends(n);
    for (size_t i = 0; i < n; ++i) {
        ends[i] = start[i] + offsets[i];
        // Vertices are grouped by the middle of their path, which suits a box that must hold both
        // ends.
        centres[i] = start[i] + offsets[i] * 0.5f;
    }
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0);
    nodes_.reserve(2 * (n / kLeafSize + 1));
    BuildNode(0, static_cast<int>(n), centres);
    Fit(start, ends, false);
    Include(current);
}

int SculptVertexTree::BuildNode(int begin, int end, std::span<const Vec3> centres) {
    // The node is reached by index throughout, because the recursive calls push to nodes_ and may
    // move its storage.
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    nodes_[index].begin = begin;
    nodes_[index].end = end;
    auto first = order_.begin() + begin, last = order_.begin() + end;
    if (end - begin <= kLeafSize) {
        std::sort(first, last);
        return index;
    }
    Vec3 mn(kBig), mx(-kBig);
    for (auto it = first; it != last; ++it) {
        mn = glm::min(mn, centres[*it]);
        mx = glm::max(mx, centres[*it]);
    }
    const Vec3 size = mx - mn;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    // Splitting by count, not by coordinate, halves even coincident vertices, so the recursion
    // ends: 33 vertices give leaves of 16 and 17.
    const int mid = begin + (end - begin) / 2;
    std::nth_element(first, order_.begin() + mid, last,
                     [&](int a, int b) { return centres[a][axis] < centres[b][axis]; });
    const int left = BuildNode(begin, mid, centres);
    const int right = BuildNode(mid, end, centres);
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

void SculptVertexTree::Fit(std::span<const Vec3> a, std::span<const Vec3> b, bool widen) {
    // Children come after their parent: one backward pass fits the leaves, then every parent.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        Node& node = nodes_[i];
        // With widen, a leaf starts from its old box and can only grow; parents follow from their
        // children.
        Vec3 mn = widen ? node.mn : Vec3(kBig), mx = widen ? node.mx : Vec3(-kBig);
        if (node.left < 0) {
            for (int k = node.begin; k < node.end; ++k) {
                const int v = order_[k];
                mn = glm::min(mn, glm::min(a[v], b[v]));
                mx = glm::max(mx, glm::max(a[v], b[v]));
            }
        } else {
            const Node& l = nodes_[node.left];
            const Node& r = nodes_[node.right];
            mn = glm::min(l.mn, r.mn);
            mx = glm::max(l.mx, r.mx);
        }
        node.mn = mn;
        node.mx = mx;
    }
}

void SculptVertexTree::Include(std::span<const Vec3> current) {
    if (nodes_.empty() || current.size() != order_.size()) return;
    // Passing the same positions as both ends makes each path a single point.
    Fit(current, current, true);
}

bool SculptVertexTree::MayReach(const Node& n, const ViewportProjector& proj, Vec2 brush, Vec2 ratio,
                                float r2) const {
    // A box in front of the camera projects inside the screen rectangle of its eight corners.
    float x0 = kBig, y0 = kBig, x1 = -kBig, y1 = -kBig;
    for (int c = 0; c < 8; ++c) {
        const Vec3 p((c & 1) ? n.mx.x : n.mn.x, (c & 2) ? n.mx.y : n.mn.y, (c & 4) ? n.mx.z : n.mn.z);
        // Written as a negated test so that a NaN also counts as reachable.
        if (!(proj.W(p) > kMinW)) return true;
        const Vec2 q = proj.Project(p);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The gap from brush to box on one axis, 0 when inside. For x0 = 0.4, x1 = 0.5 and brush.x =
    // 0.3 it is 0.4 - 0.0001 - 0.3 = 0.0999, before scaling by ratio.
    const float ex = ratio.x * std::max({x0 - kMargin - brush.x, 0.f, brush.x - x1 - kMargin});
    const float ey = ratio.y * std::max({y0 - kMargin - brush.y, 0.f, brush.y - y1 - kMargin});
    return !(ex * ex + ey * ey >= r2);
}

void SculptVertexTree::Candidates(const ViewportProjector& proj, Vec2 brush, Vec2 ratio, float radius,
                                  std::vector<int>& out) const {
    if (nodes_.empty()) return;
    const float r2 = radius * radius;
    // Depth first, at most one sibling waits per level, and halving int-indexed vertices keeps the
    // depth far below 64.
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!MayReach(n, proj, brush, ratio, r2)) continue;
        if (n.left < 0) {
            out.insert(out.end(), order_.begin() + n.begin, order_.begin() + n.end);
        } else {
            stack[top++] = n.right;
            stack[top++] = n.left;
        }
    }
}

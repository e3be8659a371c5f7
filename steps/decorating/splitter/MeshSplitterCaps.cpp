// Closing the cut faces: chain the cut segments into borders in the plane's 2D frame, orient them, lay out
// cap UVs, ear-cut each border and add every cap to both halves, once facing each way.

#include <algorithm>
#include <limits>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "steps/decorating/splitter/MeshSplitterConcave.h"
#include "steps/decorating/splitter/SplitterHelper.h"

namespace MeshSplitting {

using engine::Vec2;
using engine::Vec3;
using Edge = MeshSplitterConcave::Edge;

namespace {
// Limit on corner tests for a single border; the count starts afresh for the next one.
constexpr int kMaxCornerTests = 10000;
}

// ---------------------------------------------------------------- edge

const Vec2& Edge::Normal() {
    // A zero vector marks the normal as not computed, so it is worked out on first use and again
    // after a change. An edge with no length keeps a zero normal, which TestInnerSide then reads
    // as straight.
    const Vec2 d = normal_ - Vec2(0.f);
    if (glm::dot(d, d) < 1e-10f) CalculateNormal();
    return normal_;
}

// Turns the direction a quarter to the left: from (0,0) to (2,0) the normal is (0,1).
void Edge::CalculateNormal() {
    const Vec2 d = right_ - left_;
    const Vec2 turned(-d.y, d.x);
    const float len = glm::length(turned);
    normal_ = len > 1e-5f ? turned / len : Vec2(0.f);
}

// Solves for the fraction along each edge at which their lines cross. For (0,0)-(2,2) and
// (0,2)-(2,0) both are 0.5, a hit. The margins near 0 and 1 leave out shared end points, so
// neighbours in a border do not count as crossing.
bool Edge::EdgeIntersect(const Edge& other) const {
    const Vec2 s = right_ - left_;
    const Vec2 o = other.right_ - other.left_;
    const Vec2 w = left_ - other.left_;
    const float d = o.y * s.x - o.x * s.y;
    const float ua = (o.x * w.y - o.y * w.x) / d;
    const float ub = (s.x * w.y - s.y * w.x) / d;
    // Parallel edges give NaN or inf, which fails every test below.
    return ua > 1e-5f && ua < 0.99999f && ub > 1e-5f && ub < 0.99999f;
}

// Ends, indices and UVs must swap together, or a corner would carry another corner's vertex. The
// cached normal is dropped because it now points the wrong way.
void Edge::Flip() {
    std::swap(left_, right_);
    std::swap(IndexLeft, IndexRight);
    std::swap(UVLeft, UVRight);
    normal_ = Vec2(0.f);
}

// Direction matters: the same segment running the other way does not match.
bool Edge::SameVectors(const Edge& other) const {
    return SplitterHelper::CompareVector2(left_, other.left_) &&
           SplitterHelper::CompareVector2(right_, other.right_);
}

// Joins two edges where a's right end meets b's left end, and drops the point between them.
Edge Edge::MeltEdges(const Edge& a, const Edge& b) {
    Edge e;
    e.SetLeft(a.left_);
    e.IndexLeft = a.IndexLeft;
    e.UVLeft = a.UVLeft;
    e.SetRight(b.right_);
    e.IndexRight = b.IndexRight;
    e.UVRight = b.UVRight;
    return e;
}

// The third side of the triangle started by a and b, running from b's end back to a's start. With
// a (0,0)-(1,0) and b (1,0)-(1,1) it is (1,1)-(0,0).
Edge Edge::CloseEdges(const Edge& a, const Edge& b) {
    Edge e;
    e.SetLeft(b.right_);
    e.IndexLeft = b.IndexRight;
    e.UVLeft = b.UVRight;
    e.SetRight(a.left_);
    e.IndexRight = a.IndexLeft;
    e.UVRight = a.UVLeft;
    return e;
}

// Tells on which side of current the far end of its neighbour lies: 1 for the right, 0 for
// straight on, -1 for the left. With cw the neighbour continues from current's right end,
// otherwise it leads into its left end. On a clockwise border the inside is on the right, so 1
// means a convex corner. Current (0,0)-(0,1) followed by (0,1)-(1,1) gives a dot product of -1 and
// so returns 1.
int MeshSplitterConcave::TestInnerSide(Edge& current, const Edge& next, bool cw) {
    const Vec2 point = cw ? next.Right() : next.Left();
    const float s = glm::dot(current.Normal(), point - current.Left());
    if (s < -1e-6f) return 1;
    if (s < 1e-6f) return 0;
    return -1;
}

// ---------------------------------------------------------------- capping

void MeshSplitterConcave::MeshCreateCaps() {
    // MeshSplit has to run first, since it records the edges; a plane that cut nothing leaves
    // nothing to close.
    if (_edges.empty()) return;
    const size_t capacity = static_cast<size_t>(_mesh.vertexCount / 4);
    triList.clear();
    uvList.clear();
    triList.reserve(capacity);
    uvList.reserve(capacity);
    // The order matters. Linking compares 2D ends, the triangulation relies on the direction
    // CheckNormals sets, and UVs must be on the edges before triangles and joined edges copy them.
    CalculateRotatedEdges();
    LinkEdges();
    CheckNormals();
    if (UseCapUV) CreateUVs();
    CreateTriangles();
    AddTrianglesToMesh();
}

void MeshSplitterConcave::CalculateRotatedEdges() {
    // Undoing the plane's rotation brings the cut into the plane's own frame, where x and z span
    // it and y can be dropped.
    const engine::Quat q = glm::inverse(_splitRotation);
    for (Edge& e : _edges) {
        const Vec3 l = q * _mesh.WorldPosition(e.IndexLeft);
        const Vec3 r = q * _mesh.WorldPosition(e.IndexRight);
        e.SetLeft(Vec2(l.x, l.z));
        e.SetRight(Vec2(r.x, r.z));
    }
}

// Starts with one chain per edge and appends to the current chain whichever other chain meets the
// left end of its last edge. Within a chain, the next edge's right end therefore meets this edge's
// left end. Matching goes by position, because neighbouring triangles each added their own copy of
// a shared cut point.
void MeshSplitterConcave::LinkEdges() {
    using Chain = std::list<int>;
    std::list<Chain> chains;
    for (int i = 0; i < static_cast<int>(_edges.size()); ++i)
        chains.push_back(Chain{i});
    auto next = [&](std::list<Chain>::iterator it) { return LLCircularNext(chains, it); };
    auto cur = chains.begin();
    auto oth = next(cur);
    while (!chains.empty()) {
        // Every other chain has been tried against this one.
        if (cur == oth) {
            // The last chain in the list has nothing after it to take over, so the search ends
            // there.
            if (std::next(cur) == chains.end()) break;
            cur = next(cur);
            oth = next(cur);
            continue;
        }
        const Vec2 l = _edges[static_cast<size_t>(cur->back())].Left();
        const Edge& f = _edges[static_cast<size_t>(oth->front())];
        if (Meets(l, f.Right())) {
            cur->insert(cur->end(), oth->begin(), oth->end());
        } else if (Meets(l, f.Left())) {
            // The front edge touches with its left end, so flipping makes its right end the
            // meeting point, as the chain order requires.
            for (int e : *oth)
                _edges[static_cast<size_t>(e)].Flip();
            cur->insert(cur->end(), oth->begin(), oth->end());
        } else {
            oth = next(oth);
            continue;
        }
        chains.erase(oth);
        oth = next(cur);
        if (Meets(l, _edges[static_cast<size_t>(cur->front())].Right())) {
            linkedBorders.push_back(std::move(*cur));
            // Noted before the erase, because erasing cur would also invalidate oth if both name
            // the same chain.
            const bool alone = oth == cur;
            chains.erase(cur);
            if (chains.empty() || alone) break;
            cur = oth;
            oth = next(cur);
        }
    }
    for (Chain& chain : chains) {
        // Chains of one or two edges are dropped and give no border.
        if (chain.size() < 3) continue;
        const Edge& first = _edges[static_cast<size_t>(chain.front())];
        const Edge& last = _edges[static_cast<size_t>(chain.back())];
        Edge closing;
        // The closing edge follows the chain order: its right end meets the last edge and its left
        // end meets the first. It is filled before the push_back, which may reallocate _edges and
        // leave first and last dangling.
        closing.SetLeft(first.Right());
        closing.IndexLeft = first.IndexRight;
        closing.UVLeft = first.UVRight;
        closing.SetRight(last.Left());
        closing.IndexRight = last.IndexLeft;
        closing.UVRight = last.UVLeft;
        chain.push_back(static_cast<int>(_edges.size()));
        _edges.push_back(closing);
        linkedBorders.push_back(std::move(chain));
    }
}

void MeshSplitterConcave::CheckNormals() {
    for (std::list<int>& border : linkedBorders) {
        if (border.size() < 2) continue;
        // The highest point of a border is convex, so the turn there shows which way the border
        // runs. A left turn means anticlockwise, and the edges are then flipped to run clockwise.
        // The list order stays the same, so the following edge may be either the next or the
        // previous entry.
        auto top = border.begin();
        for (auto it = border.begin(); it != border.end(); ++it)
            if (_edges[static_cast<size_t>(*it)].Right().y > _edges[static_cast<size_t>(*top)].Right().y)
                top = it;
        auto after = LLCircularNext(border, top);
        auto neighbour =
            Meets(_edges[static_cast<size_t>(*top)].Right(), _edges[static_cast<size_t>(*after)].Left())
                ? after
                : LLCircularPrevious(border, top);
        if (TestInnerSide(_edges[static_cast<size_t>(*top)], _edges[static_cast<size_t>(*neighbour)], true) <
            0)
            for (int e : border)
                _edges[static_cast<size_t>(e)].Flip();
    }
}

void MeshSplitterConcave::CreateUVs() {
    for (const std::list<int>& border : linkedBorders) {
        // An independent minimum and maximum per axis, so every point can widen either end.
        Vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
        // Left ends are enough for the box, since on a closed border each corner is the left end
        // of some edge.
        for (int e : border) {
            mn = glm::min(mn, _edges[static_cast<size_t>(e)].Left());
            mx = glm::max(mx, _edges[static_cast<size_t>(e)].Left());
        }
        const Vec2 size = mx - mn;
        const auto layout = [&](const Vec2& p) {
            // Scales the border's box to 0..1 per axis, with 0 for an axis of no extent to avoid
            // dividing by zero. For x from 2 to 6, x = 3 gives 0.25; a custom range of 0.5 to 1
            // turns that into 0.625.
            Vec2 uv(size.x > 0.f ? (p.x - mn.x) / size.x : 0.f, size.y > 0.f ? (p.y - mn.y) / size.y : 0.f);
            return CustomUV ? (CapUVMax - CapUVMin) * uv + CapUVMin : uv;
        };
        for (int e : border) {
            Edge& edge = _edges[static_cast<size_t>(e)];
            // Both ends need UVs: AddTriangle reads only right ends, but CloseEdges and Flip can
            // turn a left end into a right one.
            edge.UVLeft = layout(edge.Left());
            edge.UVRight = layout(edge.Right());
        }
    }
}

void MeshSplitterConcave::CreateTriangles() {
    for (std::list<int>& border : linkedBorders)
        CreateBorderTriangles(border);
}

// Cuts one border into triangles by taking off convex corners until three edges remain. A square
// loses one corner, leaving three edges for the second triangle. The walk tries a corner at either
// end of edge a, with cw choosing the right end.
void MeshSplitterConcave::CreateBorderTriangles(std::list<int>& border) {
    if (border.empty()) return;
    const auto E = [&](std::list<int>::iterator it) -> Edge& { return _edges[static_cast<size_t>(*it)]; };
    const auto nextOf = [&](std::list<int>::iterator it) { return LLCircularNext(border, it); };
    const auto prevOf = [&](std::list<int>::iterator it) { return LLCircularPrevious(border, it); };
    auto a = border.begin();
    // Records whether the list order follows the edges' direction, which depends on whether
    // CheckNormals flipped them. Together with cw it selects the neighbour.
    const bool ordered = Meets(E(a).Right(), E(nextOf(a)).Left());
    bool cw = true;
    int fails = 0;
    int tests = 0;
    while (true) {
        if (border.size() < 4) {
            if (border.size() == 3) {
                auto it = border.begin();
                const Edge e1 = E(it), e2 = E(std::next(it)), e3 = E(std::prev(border.end()));
                if (ordered)
                    AddTriangle(e1, e2, e3);
                else
                    AddTriangle(e1, e3, e2);
            }
            return;
        }
        // A border that will not finish is left partly open rather than looping for ever.
        if (tests >= kMaxCornerTests) return;
        auto node = (ordered != cw) ? prevOf(a) : nextOf(a);
        // Copies, because the push_back calls below may reallocate _edges.
        Edge e1 = E(a);
        const Edge eN = E(node);
        const int r = TestInnerSide(e1, eN, cw);
        ++tests;
        // A straight corner has no area, so its two edges become one and no triangle is added.
        if (r == 0) {
            const Edge m = cw ? Edge::MeltEdges(e1, eN) : Edge::MeltEdges(eN, e1);
            const int mi = static_cast<int>(_edges.size());
            _edges.push_back(m);
            auto inserted = border.insert(std::next(a), mi);
            border.erase(a);
            border.erase(node);
            a = inserted;
            continue;
        }
        if (r == 1) {
            Edge c = cw ? Edge::CloseEdges(e1, eN) : Edge::CloseEdges(eN, e1);
            // p and q are the border edges just beyond the pair. If one already is the closing
            // edge, the three form a separate triangle and leave the border together.
            const bool nodeIsNext = node == nextOf(a);
            auto p = nodeIsNext ? prevOf(a) : nextOf(a);
            auto q = nodeIsNext ? nextOf(node) : prevOf(node);
            auto pocket = border.end();
            if (c.SameVectors(E(p)))
                pocket = p;
            else if (c.SameVectors(E(q)))
                pocket = q;
            if (pocket != border.end()) {
                if (cw)
                    AddTriangle(e1, eN, c);
                else
                    AddTriangle(e1, c, eN);
                // The walk goes on after the pocket, never from one of the removed corners.
                auto after = nextOf(pocket);
                // At least four edges were present and three go, so this search always finds one
                // that stays.
                while (after == a || after == node || after == pocket)
                    after = nextOf(after);
                border.erase(a);
                border.erase(node);
                border.erase(pocket);
                a = after;
                fails = 0;
                continue;
            }
            if (!TestNewEdgeIntersect(c, border)) {
                if (cw)
                    AddTriangle(e1, eN, c);
                else
                    AddTriangle(e1, c, eN);
                // The closing edge runs against the border; flipped, it takes the place of the two
                // edges it cuts off.
                c.Flip();
                const int ci = static_cast<int>(_edges.size());
                _edges.push_back(c);
                auto inserted = border.insert(std::next(a), ci);
                border.erase(a);
                border.erase(node);
                a = inserted;
                fails = 0;
                continue;
            }
        }
        // A reflex corner, or a closing edge that would cross the border: try the other way round.
        cw = !cw;
        // After the second miss the walk moves on to a neighbouring edge.
        if (++fails >= 2) {
            fails = 0;
            a = (ordered != cw) ? prevOf(a) : nextOf(a);
        }
    }
}

bool MeshSplitterConcave::TestNewEdgeIntersect(const Edge& edge, const std::list<int>& border) const {
    for (int e : border)
        if (edge.EdgeIntersect(_edges[static_cast<size_t>(e)])) return true;
    return false;
}

void MeshSplitterConcave::AddTriangle(const Edge& e1, const Edge& e2, const Edge& e3) {
    // The right ends of three edges in a loop are its three corners. Callers order the edges so
    // the winding is the same in both walking directions.
    triList.insert(triList.end(), {e1.IndexRight, e2.IndexRight, e3.IndexRight});
    if (UseCapUV) uvList.insert(uvList.end(), {e1.UVRight, e2.UVRight, e3.UVRight});
}

void MeshSplitterConcave::AddTrianglesToMesh() {
    // Cap normals are stored in mesh space, so the plane's world normal is turned back by the
    // object's rotation.
    const Vec3 n = glm::inverse(_ownRotation) * _splitPlane.Normal;
    const size_t count = triList.size() - triList.size() % 3;
    std::vector<int> f(count), g(count);
    for (size_t i = 0; i < count; ++i) {
        // Each corner becomes two vertices, as the halves need opposite normals. Corners are not
        // shared between triangles: a square cap has 2 triangles, 6 corners and 12 new vertices.
        if (UseCapUV && i < uvList.size()) {
            f[i] = _mesh.AddCapVertex(triList[i], -n, uvList[i]);
            g[i] = _mesh.AddCapVertex(triList[i], n, uvList[i]);
        } else {
            f[i] = _mesh.AddCapVertex(triList[i], -n);
            g[i] = _mesh.AddCapVertex(triList[i], n);
        }
    }
    for (size_t i = 0; i + 2 < count; i += 3) {
        // The upper half's cap faces against the plane normal, so its last two corners are swapped
        // to reverse the winding.
        _mesh.trisUp.insert(_mesh.trisUp.end(), {f[i], f[i + 2], f[i + 1]});
        _mesh.trisDown.insert(_mesh.trisDown.end(), {g[i], g[i + 1], g[i + 2]});
    }
}

}  // namespace MeshSplitting

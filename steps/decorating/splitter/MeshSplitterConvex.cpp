/*
 * Sends each whole triangle of the mesh to trisUp or trisDown and cuts the others into pieces for
 * both lists, collecting the new crossing points in capInds. MeshCreateCaps then orders those
 * points into a ring, drops the ones on straight edges and fans triangles across it, once per half
 * with opposite facing. MeshSplit must therefore run first. The per-triangle members are scratch
 * space: MeshSplit fills them and the SplitTriangle methods read them, so those work only from
 * inside its loop.
 */
#include "steps/decorating/splitter/MeshSplitterConvex.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "steps/decorating/splitter/SplitterHelper.h"

namespace MeshSplitting {

using engine::Vec2;
using engine::Vec3;

// The mesh and the plane are held by reference and must outlive the splitter, while both rotations
// are copied here. A container without a transform gets the identity rotation.
MeshSplitterConvex::MeshSplitterConvex(MeshContainer& mesh, const PlaneMath& splitPlane,
                                       const engine::Quat& splitRotation)
    : _mesh(mesh),
      _splitPlane(splitPlane),
      _splitRotation(splitRotation),
      _ownRotation(mesh.transform ? mesh.transform->GetRotation() : engine::Quat(1.f, 0.f, 0.f, 0.f)) {
    capInds.reserve(static_cast<size_t>(mesh.vertexCount / 10));
}

void MeshSplitterConvex::SetCapUV(bool useCapUV, bool customUV, Vec2 uvMin, Vec2 uvMax) {
    UseCapUV = useCapUV;
    CustomUV = customUV;
    CapUVMin = uvMin;
    CapUVMax = uvMax;
}

void MeshSplitterConvex::MeshSplit() {
    const std::vector<int>& tris = _mesh.triangles;
    const std::vector<Vec3>& p = _mesh.wsVerts;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            triIndicies[k] = tris[i + static_cast<size_t>(k)];
            triVertices[k] = p[static_cast<size_t>(triIndicies[k])];
        }
        for (int k = 0; k < 3; ++k) {
            lineLerp[k] = _splitPlane.LineIntersect(triVertices[k], triVertices[(k + 1) % 3]);
            // Strict bounds: a crossing on a vertex is no crossing, and NaN fails both tests.
            lineHit[k] = lineLerp[k] > 0.f && lineLerp[k] < 1.f;
        }
        if (!lineHit[0] && !lineHit[1] && !lineHit[2]) {
            // A triangle lying exactly in the plane has side value 0 and so goes to the lower
            // half.
            std::vector<int>& side =
                SplitterHelper::GetPlaneSide(_splitPlane, triVertices) > 0.f ? _mesh.trisUp : _mesh.trisDown;
            side.insert(side.end(), {triIndicies[0], triIndicies[1], triIndicies[2]});
        } else if (lineHit[0] && lineHit[1]) {
            // The offset puts the corner shared by both crossed sides second. Sides 0 and 1 share
            // corner 1, so offset 0 makes b corner 1; sides 0 and 2 share corner 0, so offset 2
            // makes b (2 + 1) % 3 = 0.
            SplitTriangle(0);
        } else if (lineHit[0] && lineHit[2]) {
            SplitTriangle(2);
        } else if (lineHit[1] && lineHit[2]) {
            SplitTriangle(1);
        } else {
            SplitTriangleAlternative(lineHit[0] ? 0 : lineHit[1] ? 1 : 2);
        }
    }
}

// Cuts corner b off as one triangle and divides the remaining quad a, d, e, c into two, all in the
// winding of the source triangle so that no face turns round.
void MeshSplitterConvex::SplitTriangle(int offset) {
    const int a = triIndicies[offset];
    const int b = triIndicies[(offset + 1) % 3];
    const int c = triIndicies[(offset + 2) % 3];
    const int d = _mesh.AddLerpVertex(a, b, lineLerp[offset]);
    const int e = _mesh.AddLerpVertex(b, c, lineLerp[(offset + 1) % 3]);
    AddCapIndex(d);
    AddCapIndex(e);
    smallTri[0] = d;
    smallTri[1] = b;
    smallTri[2] = e;
    const int big[6] = {a, d, e, a, e, c};
    std::copy(big, big + 6, bigTri);
    const bool bUp = _splitPlane.PointSide(_mesh.wsVerts[static_cast<size_t>(b)]) > 0.f;
    std::vector<int>& small = bUp ? _mesh.trisUp : _mesh.trisDown;
    std::vector<int>& rest = bUp ? _mesh.trisDown : _mesh.trisUp;
    small.insert(small.end(), smallTri, smallTri + 3);
    rest.insert(rest.end(), bigTri, bigTri + 6);
}

// The plane crosses one side and passes through the opposite corner: two triangles, one new vertex.
void MeshSplitterConvex::SplitTriangleAlternative(int offset) {
    engine::Log::Info("alt tri split");
    const int a = triIndicies[offset];
    const int b = triIndicies[(offset + 1) % 3];
    const int c = triIndicies[(offset + 2) % 3];
    const int n = _mesh.AddLerpVertex(a, b, lineLerp[offset]);
    AddCapIndex(n);
    const bool aUp = _splitPlane.PointSide(_mesh.wsVerts[static_cast<size_t>(a)]) > 0.f;
    std::vector<int>& withA = aUp ? _mesh.trisUp : _mesh.trisDown;
    std::vector<int>& withB = aUp ? _mesh.trisDown : _mesh.trisUp;
    withA.insert(withA.end(), {a, n, c});
    withB.insert(withB.end(), {n, b, c});
}

// New vertices are numbered on from vertexCount, so only they may be passed here: an original
// vertex would give a negative slot. Triangles sharing a cut edge cross it at the same point, and
// the ring must hold that point once.
void MeshSplitterConvex::AddCapIndex(int index) {
    const int count = _mesh.vertexCount;
    const Vec3& at = _mesh.verticesNew[static_cast<size_t>(index - count)];
    for (int k : capInds)
        if (SplitterHelper::CompareVector3(_mesh.verticesNew[static_cast<size_t>(k - count)], at)) return;
    capInds.push_back(index);
}

void MeshSplitterConvex::MeshCreateCaps() {
    if (capInds.empty()) return;
    CreateCap();
    // Stretches the 0..1 UVs over the chosen rectangle: with a minimum of (0.5, 0) and a maximum
    // of (1, 0.5), (0.5, 1) becomes (0.75, 0.5).
    if (UseCapUV && CustomUV)
        for (Vec2& uv : capsUV)
            uv = CapUVMin + (CapUVMax - CapUVMin) * uv;
    // The world normal in the object's own space. The upper half lies on the normal's side, so its
    // cut face looks along -n and the lower one along n; each ring point is added twice to carry
    // both.
    const Vec3 n = glm::inverse(_ownRotation) * _splitPlane.Normal;
    std::vector<int> up(capsSorted.size()), down(capsSorted.size());
    for (size_t i = 0; i < capsSorted.size(); ++i) {
        up[i] = UseCapUV ? _mesh.AddCapVertex(capsSorted[i], -n, capsUV[i])
                         : _mesh.AddCapVertex(capsSorted[i], -n);
        down[i] =
            UseCapUV ? _mesh.AddCapVertex(capsSorted[i], n, capsUV[i]) : _mesh.AddCapVertex(capsSorted[i], n);
    }
    // Five ring points give three triangles, fewer than three give none. The lower fan swaps its
    // last two corners to face the other way.
    for (size_t i = 0; i + 2 < capsSorted.size(); ++i) {
        _mesh.trisUp.insert(_mesh.trisUp.end(), {up[0], up[i + 1], up[i + 2]});
        _mesh.trisDown.insert(_mesh.trisDown.end(), {down[0], down[i + 2], down[i + 1]});
    }
}

std::vector<Vec2> MeshSplitterConvex::CapPoints() const {
    // Undoing the split rotation turns the plane's normal into the y axis, so x and z alone place
    // a point in the plane. The origin only shifts the points, which alters neither angles nor
    // UVs.
    const engine::Quat q = glm::inverse(_splitRotation);
    const Vec3 origin = _mesh.transform ? _mesh.transform->GetPosition() : Vec3(0.f);
    std::vector<Vec2> out;
    out.reserve(capInds.size());
    for (int index : capInds) {
        const Vec3 p = q * (_mesh.WorldPosition(index) - origin);
        out.emplace_back(p.x, p.z);
    }
    return out;
}

// Works on positions in capInds, not on vertex indices, until capsSorted translates them back.
// Needs at least one cap point, which MeshCreateCaps checks.
void MeshSplitterConvex::CreateCap() {
    const std::vector<Vec2> points = CapPoints();
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    size_t lowest = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2& p = points[i];
        const Vec2& l = points[lowest];
        // Among equally low points the leftmost wins, so no other point lies level with it on its
        // left.
        if (p.y < l.y || (p.y == l.y && p.x < l.x)) lowest = i;
    }
    std::swap(order[0], order[lowest]);
    SortByAngle(order, points);
    const std::vector<int> kept = DropCollinear(order, points);

    capsSorted.clear();
    capsUV.clear();
    for (int k : kept)
        capsSorted.push_back(capInds[static_cast<size_t>(k)]);
    if (!UseCapUV) return;
    // An independent minimum and maximum per axis, so every point can widen either end.
    Vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (int k : kept) {
        mn = glm::min(mn, points[static_cast<size_t>(k)]);
        mx = glm::max(mx, points[static_cast<size_t>(k)]);
    }
    const Vec2 size = mx - mn;
    for (int k : kept) {
        const Vec2& p = points[static_cast<size_t>(k)];
        capsUV.emplace_back(size.x > 0.f ? (p.x - mn.x) / size.x : 0.f,
                            size.y > 0.f ? (p.y - mn.y) / size.y : 0.f);
    }
}

// Angle keys from the lowest point, sorted in a stable way; the runs of equal keys at both ends (points in
// line with the lowest one) are walked outward so the ring does not fold back on itself.
void MeshSplitterConvex::SortByAngle(std::vector<int>& order, const std::vector<Vec2>& points) {
    if (order.empty()) return;
    const Vec2 low = points[static_cast<size_t>(order[0])];
    // The lowest point keeps key -1, below all others, so the sort never moves it from the front
    // and never steps back past index 1.
    std::vector<int> key(points.size(), -1);
    for (size_t i = 1; i < order.size(); ++i) {
        const Vec2 p = points[static_cast<size_t>(order[i])];
        const Vec2 d = p - low;
        const float len = glm::length(d);
        const Vec2 u = len > 1e-5f ? d / len : Vec2(0.f);
        const float dot = glm::dot(u, Vector2Up);
        // Grows counterclockwise without computing an angle: straight right gives 0, straight up
        // 900, and the left side mirrors the dot product, so a direction just above straight left
        // comes close to 1800.
        const float k = low.x <= p.x ? dot : 2.f - dot;
        key[static_cast<size_t>(order[i])] = std::max(0, static_cast<int>(k * 900.f));
    }
    auto keyOf = [&](size_t i) { return key[static_cast<size_t>(order[i])]; };
    for (size_t i = 1; i < order.size();) {
        if (i == 0 || keyOf(i - 1) <= keyOf(i)) {
            ++i;
        } else {
            std::swap(order[i], order[i - 1]);
            --i;
        }
    }
    auto yx = [&](int a, int b) {
        const Vec2 &pa = points[static_cast<size_t>(a)], &pb = points[static_cast<size_t>(b)];
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    };
    size_t headEnd = 2;
    while (headEnd < order.size() && keyOf(headEnd) == keyOf(1))
        ++headEnd;
    if (order.size() > 1) std::stable_sort(order.begin() + 1, order.begin() + static_cast<long>(headEnd), yx);
    size_t tailStart = order.size() - 1;
    while (tailStart > headEnd && keyOf(tailStart - 1) == keyOf(order.size() - 1))
        --tailStart;
    // If the head run already took all the points, tailStart stays below headEnd and they are not
    // sorted again, this time inward.
    if (tailStart >= headEnd)
        std::stable_sort(order.begin() + static_cast<long>(tailStart), order.end(), [&](int a, int b) {
            return points[static_cast<size_t>(a)].y > points[static_cast<size_t>(b)].y;
        });
}

std::vector<int> MeshSplitterConvex::DropCollinear(const std::vector<int>& order,
                                                   const std::vector<Vec2>& points) {
    std::vector<int> kept;
    if (order.empty()) return kept;
    kept.push_back(order[0]);
    auto unit = [](Vec2 v) {
        const float l = glm::length(v);
        return l > 0.f ? v / l : Vec2(0.f);
    };
    for (size_t i = 1; i < order.size(); ++i) {
        const Vec2 prev = points[static_cast<size_t>(kept.back())];
        const Vec2 cur = points[static_cast<size_t>(order[i])];
        const Vec2 next = points[static_cast<size_t>(order[(i + 1) % order.size()])];
        // Drops a point when the way in and the way out agree. For (0,0), (1,0), (2,0), (2,2) the
        // dot product is 1 at (1,0), which goes, and 0 at (2,0), which stays. Coincident points
        // give a zero vector and are kept.
        if (glm::dot(unit(cur - prev), unit(next - cur)) > 1.f - SplitterHelper::Threshold) continue;
        kept.push_back(order[i]);
    }
    return kept;
}

}  // namespace MeshSplitting

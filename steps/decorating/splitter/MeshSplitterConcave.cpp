/*
 * Sends each triangle whole to one side of the plane, or cuts it into one triangle on one side and
 * two on the other. Sides and crossings are judged on world positions, so the container must have
 * its world space ready before MeshSplit. The triangle lists and new vertices go into the shared
 * container, while the segments along the cut are kept here for capping.
 */
#include "steps/decorating/splitter/MeshSplitterConcave.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "steps/decorating/splitter/SplitterHelper.h"

namespace MeshSplitting {

using engine::Vec3;

// Without a transform, mesh space is world space, so the object's rotation is the identity.
MeshSplitterConcave::MeshSplitterConcave(MeshContainer& mesh, const PlaneMath& splitPlane,
                                         const engine::Quat& splitRotation)
    : _mesh(mesh),
      _splitPlane(splitPlane),
      _splitRotation(splitRotation),
      _ownRotation(mesh.transform ? mesh.transform->GetRotation() : engine::Quat(1.f, 0.f, 0.f, 0.f)) {
    _edges.reserve(static_cast<size_t>(mesh.vertexCount / 10));
}

void MeshSplitterConcave::SetCapUV(bool useCapUV, bool customUV, engine::Vec2 uvMin, engine::Vec2 uvMax) {
    UseCapUV = useCapUV;
    CustomUV = customUV;
    CapUVMin = uvMin;
    CapUVMax = uvMax;
}

void MeshSplitterConcave::MeshSplit() {
    const std::vector<int>& tris = _mesh.triangles;
    const std::vector<Vec3>& p = _mesh.wsVerts;
    const size_t count = tris.size();
    for (size_t i = 0; i + 2 < count; i += 3) {
        // Crossing k lies on the side from corner k to corner k+1, wrapping round.
        triIndicies[0] = tris[i];
        triIndicies[1] = tris[i + 1];
        triIndicies[2] = tris[i + 2];
        const Vec3& p0 = p[static_cast<size_t>(triIndicies[0])];
        const Vec3& p1 = p[static_cast<size_t>(triIndicies[1])];
        const Vec3& p2 = p[static_cast<size_t>(triIndicies[2])];
        lineLerp[0] = _splitPlane.LineIntersect(p0, p1);
        lineLerp[1] = _splitPlane.LineIntersect(p1, p2);
        lineLerp[2] = _splitPlane.LineIntersect(p2, p0);
        // Strict bounds: a crossing on a vertex is no crossing, and NaN fails both tests.
        for (int k = 0; k < 3; ++k)
            lineHit[k] = lineLerp[k] > 0.f && lineLerp[k] < 1.f;

        if (!lineHit[0] && !lineHit[1] && !lineHit[2]) {
            triVertices[0] = p0;
            triVertices[1] = p1;
            triVertices[2] = p2;
            std::vector<int>& side =
                SplitterHelper::GetPlaneSide(_splitPlane, triVertices) > 0.f ? _mesh.trisUp : _mesh.trisDown;
            side.insert(side.end(), {triIndicies[0], triIndicies[1], triIndicies[2]});
        } else if (!lineHit[2]) {
            SplitTriangle(0);
        } else if (!lineHit[0]) {
            SplitTriangle(1);
        } else {
            SplitTriangle(2);
        }
    }
}

// With 100 source vertices, cutting triangle 4,5,6 at offset 0 adds d = 100 and e = 101. The small
// triangle is 100,5,101 and the rest is 4,100,101 and 4,101,6, all wound like the original.
void MeshSplitterConcave::SplitTriangle(int offset) {
    const int a = triIndicies[offset];
    const int b = triIndicies[(offset + 1) % 3];
    const int c = triIndicies[(offset + 2) % 3];
    const int d = _mesh.AddLerpVertex(a, b, lineLerp[offset]);
    const int e = _mesh.AddLerpVertex(b, c, lineLerp[(offset + 1) % 3]);
    AddEdge(d, e);
    smallTri[0] = d;
    smallTri[1] = b;
    smallTri[2] = e;
    bigTri[0] = a;
    bigTri[1] = d;
    bigTri[2] = e;
    bigTri[3] = a;
    bigTri[4] = e;
    bigTri[5] = c;
    // b is alone on its side, so its side decides for all three pieces.
    const bool bUp = _splitPlane.PointSide(_mesh.wsVerts[static_cast<size_t>(b)]) > 0.f;
    std::vector<int>& small = bUp ? _mesh.trisUp : _mesh.trisDown;
    std::vector<int>& big = bUp ? _mesh.trisDown : _mesh.trisUp;
    small.insert(small.end(), smallTri, smallTri + 3);
    big.insert(big.end(), bigTri, bigTri + 6);
}

void MeshSplitterConcave::AddEdge(int d, int e) {
    const int n = _mesh.vertexCount;
    // A cut that only grazes a corner gives two coinciding points; such a segment has no direction
    // and would not help a border.
    if (SplitterHelper::CompareVector3(_mesh.wsVertsNew[static_cast<size_t>(d - n)],
                                       _mesh.wsVertsNew[static_cast<size_t>(e - n)]))
        return;
    Edge edge;
    edge.IndexLeft = d;
    edge.IndexRight = e;
    _edges.push_back(edge);
}

}  // namespace MeshSplitting

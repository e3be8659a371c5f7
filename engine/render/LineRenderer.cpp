/*
 * Turns a list of points into a flat strip of triangles that faces the camera or a fixed axis.
 * BuildMesh reads the points, widths, colours and transform at the time of the call and rewrites
 * one mesh kept by the renderer, so it has to run again after the line or the camera changes.
 * GetBounds works directly from the points and needs no mesh.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

LineRenderer::LineRenderer() {
    SetSharedMaterial(std::make_shared<Material>("Lines/Default"));
}

void LineRenderer::SetPositionCount(int n) {
    // Growing adds points at the origin and keeps the existing ones; a negative count empties the
    // line.
    positions_.resize(static_cast<size_t>(n < 0 ? 0 : n), Vec3(0));
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < GetPositionCount() ? positions_[static_cast<size_t>(i)] : Vec3(0);
}

void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i >= 0 && i < GetPositionCount()) positions_[static_cast<size_t>(i)] = p;
}

void LineRenderer::SetWidths(float start, float end) {
    // The multiplier is reset so that the curve holds the widths themselves: SetWidths(0.2, 0.1)
    // makes WidthAt(0) return 0.2 whatever the multiplier was before.
    widthMultiplier_ = 1.f;
    widthCurve_ = AnimationCurve::Linear(0.f, start, 1.f, end);
}

float LineRenderer::GetStartWidth() const {
    return WidthAt(0.f);
}
float LineRenderer::GetEndWidth() const {
    return WidthAt(1.f);
}
float LineRenderer::WidthAt(float t) const {
    return widthMultiplier_ * widthCurve_.Evaluate(t);
}

Bounds LineRenderer::GetBounds() const {
    const Transform* tr = GetTransform();
    if (positions_.empty()) return tr ? Bounds(tr->GetPosition(), Vec3(0)) : Bounds();
    Bounds b;
    bool first = true;
    for (const Vec3& p : positions_) {
        const Vec3 w = (!worldSpace_ && tr) ? tr->TransformPoint(p) : p;
        // The first point seeds the box; encapsulating into a default one would mix that box's own
        // extent into the result.
        if (first) {
            b = Bounds(w, Vec3(0));
            first = false;
        } else {
            b.Encapsulate(w);
        }
    }
    b.Expand(widthMultiplier_ * 2.f);
    return b;
}

// The returned mesh belongs to the renderer, and the next call overwrites it.
const Mesh* LineRenderer::BuildMesh(const Vec3& cameraPosition) {
    const int n = GetPositionCount();
    if (n < 2) return nullptr;
    const Transform* tr = GetTransform();
    // Work in the space the vertices are written in.
    Vec3 eye = cameraPosition;
    Vec3 localZ(0, 0, 1);
    if (!worldSpace_ && tr) {
        // The points are local here, so the eye is brought into the same space before the two are
        // subtracted.
        eye = tr->InverseTransformPoint(cameraPosition);
    } else if (tr) {
        localZ = tr->Forward();
    }
    std::vector<Vec3> pts = positions_;
    // Repeating the first point gives the closing segment its own end vertices, so t can run on to
    // 1 there instead of jumping back to 0.
    if (loop_) pts.push_back(positions_.front());
    const int m = static_cast<int>(pts.size());
    std::vector<float> dist(static_cast<size_t>(m), 0.f);
    for (int i = 1; i < m; ++i)
        dist[static_cast<size_t>(i)] =
            dist[static_cast<size_t>(i) - 1] +
            glm::length(pts[static_cast<size_t>(i)] - pts[static_cast<size_t>(i) - 1]);
    // When all points coincide the length is 0; dividing by 1 instead keeps t at 0 rather than
    // NaN.
    const float total = dist.back() > 0.f ? dist.back() : 1.f;

    std::vector<Vec3> v(static_cast<size_t>(m) * 2);
    std::vector<Vec2> uv(v.size());
    std::vector<Color> col(v.size());
    std::vector<Vec3> nrm(v.size());
    for (int i = 0; i < m; ++i) {
        const size_t k = static_cast<size_t>(i);
        Vec3 dir;
        if (loop_ && (i == 0 || i == m - 1)) {
            // Both ends of a loop share one direction, so the seam closes without a gap. Points A,
            // B, C become A, B, C, A, and both copies of A use B - C.
            dir = pts[1] - pts[static_cast<size_t>(m) - 2];
        } else {
            // The direction runs from the previous point to the next, which averages the bend at a
            // corner. At an open end the missing neighbour is replaced by the point itself.
            dir = pts[std::min<size_t>(k + 1, static_cast<size_t>(m) - 1)] - pts[k > 0 ? k - 1 : 0];
        }
        const float dl = glm::length(dir);
        dir = dl > 1e-12f ? dir / dl : Vec3(1, 0, 0);
        const Vec3 facing = alignment_ == LineAlignment::View ? eye - pts[k] : -localZ;
        Vec3 side = glm::cross(dir, facing);
        const float sl = glm::length(side);
        // The cross product vanishes when the line points straight at the eye; a fixed side avoids
        // dividing by zero.
        side = sl > 1e-12f ? side / sl : Vec3(0, 1, 0);
        const float t = dist[k] / total;
        const float half = WidthAt(t) * 0.5f;
        v[k * 2] = pts[k] - side * half;
        v[k * 2 + 1] = pts[k] + side * half;
        // Tiling advances u by one for each line width travelled: at distance 2 and width 0.5, u
        // is 4. The lower limit on the width avoids a division by zero where the line tapers to
        // nothing.
        const float u = textureMode_ == LineTextureMode::Tile ? dist[k] / std::max(WidthAt(t), 1e-6f) : t;
        uv[k * 2] = Vec2(u, 0);
        uv[k * 2 + 1] = Vec2(u, 1);
        const Color c(startColor_.r + (endColor_.r - startColor_.r) * t,
                      startColor_.g + (endColor_.g - startColor_.g) * t,
                      startColor_.b + (endColor_.b - startColor_.b) * t,
                      startColor_.a + (endColor_.a - startColor_.a) * t);
        col[k * 2] = col[k * 2 + 1] = c;
        const float fl = glm::length(facing);
        nrm[k * 2] = nrm[k * 2 + 1] = fl > 1e-12f ? facing / fl : Vec3(0, 0, -1);
    }
    std::vector<int> tri;
    tri.reserve(static_cast<size_t>(m - 1) * 6);
    for (int i = 0; i + 1 < m; ++i) {
        // Each point owns two vertices, so segment 1 uses 2, 3, 4, 5 and yields the triangles 2,
        // 3, 5 and 2, 5, 4.
        const int a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        tri.insert(tri.end(), {a, b, d, a, d, c});
    }
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>("Line");
        mesh_->MarkDynamic();
    }
    // A changed vertex count clears the mesh first, so triangles and streams of the old size never
    // sit beside the new vertices.
    if (mesh_->GetVertexCount() != static_cast<int>(v.size())) mesh_->Clear();
    mesh_->SetVertices(std::move(v));
    mesh_->SetUV0(std::move(uv));
    mesh_->SetColors(std::move(col));
    mesh_->SetNormals(std::move(nrm));
    mesh_->SetTriangles(tri);
    return mesh_.get();
}

}  // namespace engine

#pragma once
// Map from texels of a texture to points on a mesh, baked once from the mesh's UV layout.
// Every UV triangle is rasterised into rows of texels (first texel, count, triangle); the barycentric
// coordinates are affine in texel space, so a row needs only its start. Rows hang off a bounding-volume
// tree of triangles in mesh space, so a brush sphere visits only the rows of nearby triangles. Texels just
// outside the layout (a few texels round each island) are given to the nearest triangle so seams do not
// show gaps. Positions are read at query time: a deformed mesh needs only Refit(), not a new bake.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/math/Types.h"

namespace engine {

struct TexelRun {
    int32_t texel;  // index of the first texel (row-major, bottom row first)
    int32_t count;
    int32_t triangle;
};

// A hit of a ray on the mapped mesh (mesh space).
struct SurfaceRayHit {
    int triangle = -1;
    float distance = 0.f;   // along the ray, in the ray direction's units
    Vec3 barycentric{0.f};  // weights of the triangle's three corners
    Vec3 point{0.f};
};

class TexelSurfaceMap {
public:
    // Bakes the map. indices are triangles into positions/uvs. Returns false (map left empty) on bad input.
    bool Build(std::span<const Vec3> positions, std::span<const Vec2> uvs, std::span<const uint32_t> indices,
               int width, int height, int dilation = 2);
    // Positions moved (same count and triangles): updates the tree's boxes only.
    void Refit(std::span<const Vec3> positions);
    void Clear();

    bool IsBuilt() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int TriangleCount() const { return static_cast<int>(triangles_.size()); }
    int VertexCount() const { return vertexCount_; }
    size_t RunCount() const { return runs_.size(); }
    int64_t MappedTexelCount() const { return mappedTexels_; }
    std::span<const TexelRun> Runs() const { return runs_; }
    // Triangle that owns a texel (-1 when the texel maps to no surface).
    int OwnerOf(int x, int y) const;
    // Mesh-space surface point of a mapped texel; false when unmapped.
    bool SurfacePoint(std::span<const Vec3> positions, int x, int y, Vec3& out) const;

    // Calls fn(texelIndex, squaredWorldDistance) for every mapped texel whose surface point lies within
    // radius of centre, both in world space; localToWorld places the mesh.
    template <class Fn>
    void ForEachTexelInSphere(std::span<const Vec3> positions, const Mat4& localToWorld, Vec3 centre,
                              float radius, Fn&& fn) const;
    // Calls fn(texelIndex, meshSpacePoint) for every mapped texel (the full pass).
    template <class Fn>
    void ForEachTexel(std::span<const Vec3> positions, Fn&& fn) const;

    // Nearest hit along a mesh-space ray (both faces), within maxDistance.
    bool Raycast(std::span<const Vec3> positions, Vec3 origin, Vec3 direction, float maxDistance,
                 SurfaceRayHit& hit) const;

private:
    struct Tri {
        uint32_t i0, i1, i2;
        // b1 = k1.x * X + k1.y * Y + k1.z (weight of corner 1 at texel (X, Y)); likewise b2 for corner 2.
        Vec3 k1, k2;
        int32_t firstRun, runCount;
        // Range of (b1, b2) over the triangle's rows, seam texels included: the affine image of this box
        // holds every texel point, so refits need not visit the rows.
        Vec4 baryBox;
    };
    struct Node {
        Vec3 mn, mx;
        int32_t first;  // leaf: first index into order_; inner: index of the left child (right is first+1)
        int32_t count;  // leaf: triangle count; inner: 0
    };

    void BuildTree(std::span<const Vec3> positions);
    void TriangleBounds(std::span<const Vec3> positions, int t, Vec3& mn, Vec3& mx) const;
    bool PositionsFit(std::span<const Vec3> positions) const {
        return static_cast<int>(positions.size()) == vertexCount_;
    }

    int width_ = 0, height_ = 0;
    int vertexCount_ = 0;
    int64_t mappedTexels_ = 0;
    std::vector<Tri> triangles_;
    std::vector<TexelRun> runs_;           // grouped by triangle
    std::vector<int32_t> owner_;           // per texel: owning triangle or -1
    std::vector<int32_t> sourceTriangle_;  // per baked triangle: its index in the mesh's triangle list
    std::vector<int32_t> order_;           // baked triangle indices in tree order
    std::vector<Node> nodes_;
    std::vector<Vec3> triMin_, triMax_;  // per triangle, including its dilated texels
};

// ----- templates -----

namespace detail {
// How far a unit world distance reaches in mesh space: the spectral norm of the inverse linear part. For
// rotation and scale (orthogonal rows) that is the longest row; with shear, the Frobenius norm bounds it.
inline float InverseReach(const Mat3& inv) {
    Vec3 r0(inv[0][0], inv[1][0], inv[2][0]), r1(inv[0][1], inv[1][1], inv[2][1]),
        r2(inv[0][2], inv[1][2], inv[2][2]);
    float n0 = glm::dot(r0, r0), n1 = glm::dot(r1, r1), n2 = glm::dot(r2, r2);
    float tol = 1e-5f * (n0 + n1 + n2);
    bool orthogonal = std::fabs(glm::dot(r0, r1)) <= tol && std::fabs(glm::dot(r0, r2)) <= tol &&
                      std::fabs(glm::dot(r1, r2)) <= tol;
    // A little slack keeps float rounding on the safe side.
    return orthogonal ? std::sqrt(std::max({n0, n1, n2})) * 1.0001f : std::sqrt(n0 + n1 + n2);
}
}  // namespace detail

template <class Fn>
void TexelSurfaceMap::ForEachTexelInSphere(std::span<const Vec3> positions, const Mat4& localToWorld,
                                           Vec3 centre, float radius, Fn&& fn) const {
    if (!IsBuilt() || nodes_.empty() || !PositionsFit(positions) || !(radius > 0.f)) return;
    Mat3 linear(localToWorld);
    float det = glm::determinant(linear);
    if (!(std::fabs(det) > 1e-20f)) return;
    Mat3 inv = glm::inverse(linear);
    Vec3 localCentre = inv * (centre - Vec3(localToWorld[3]));
    float reach = radius * detail::InverseReach(inv);
    float r2 = radius * radius;
    float reach2 = reach * reach;

    int32_t stack[64];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& node = nodes_[static_cast<size_t>(stack[--sp])];
        Vec3 q = glm::clamp(localCentre, node.mn, node.mx) - localCentre;
        if (glm::dot(q, q) > reach2) continue;
        if (node.count == 0) {
            stack[sp++] = node.first;
            stack[sp++] = node.first + 1;
            continue;
        }
        for (int32_t k = 0; k < node.count; ++k) {
            int t = order_[static_cast<size_t>(node.first + k)];
            Vec3 tq =
                glm::clamp(localCentre, triMin_[static_cast<size_t>(t)], triMax_[static_cast<size_t>(t)]) -
                localCentre;
            if (glm::dot(tq, tq) > reach2) continue;
            const Tri& tri = triangles_[static_cast<size_t>(t)];
            Vec3 a = positions[tri.i0];
            Vec3 e1 = positions[tri.i1] - a, e2 = positions[tri.i2] - a;
            Vec3 stepX = tri.k1.x * e1 + tri.k2.x * e2;
            for (int32_t r = 0; r < tri.runCount; ++r) {
                const TexelRun& run = runs_[static_cast<size_t>(tri.firstRun + r)];
                float x0 = static_cast<float>(run.texel % width_);
                float y = static_cast<float>(run.texel / width_);
                float b1 = tri.k1.x * x0 + tri.k1.y * y + tri.k1.z;
                float b2 = tri.k2.x * x0 + tri.k2.y * y + tri.k2.z;
                Vec3 p0 = a + b1 * e1 + b2 * e2;
                // Reject the whole row when its segment misses the sphere's mesh-space reach.
                Vec3 seg = stepX * static_cast<float>(run.count - 1);
                float segLen2 = glm::dot(seg, seg);
                float s =
                    segLen2 > 0.f ? std::clamp(glm::dot(localCentre - p0, seg) / segLen2, 0.f, 1.f) : 0.f;
                Vec3 closest = p0 + seg * s - localCentre;
                if (glm::dot(closest, closest) > reach2) continue;
                // Each texel's point is computed the same way as in ForEachTexel, so both passes agree.
                for (int32_t i = 0; i < run.count; ++i) {
                    float x = x0 + static_cast<float>(i);
                    float c1 = tri.k1.x * x + tri.k1.y * y + tri.k1.z;
                    float c2 = tri.k2.x * x + tri.k2.y * y + tri.k2.z;
                    Vec3 w = linear * (a + c1 * e1 + c2 * e2 - localCentre);
                    float d2 = glm::dot(w, w);
                    if (d2 <= r2) fn(run.texel + i, d2);
                }
            }
        }
    }
}

template <class Fn>
void TexelSurfaceMap::ForEachTexel(std::span<const Vec3> positions, Fn&& fn) const {
    if (!IsBuilt() || !PositionsFit(positions)) return;
    for (const Tri& tri : triangles_) {
        Vec3 a = positions[tri.i0];
        Vec3 e1 = positions[tri.i1] - a, e2 = positions[tri.i2] - a;
        for (int32_t r = 0; r < tri.runCount; ++r) {
            const TexelRun& run = runs_[static_cast<size_t>(tri.firstRun + r)];
            float y = static_cast<float>(run.texel / width_);
            int x0 = run.texel % width_;
            for (int32_t i = 0; i < run.count; ++i) {
                float x = static_cast<float>(x0 + i);
                float b1 = tri.k1.x * x + tri.k1.y * y + tri.k1.z;
                float b2 = tri.k2.x * x + tri.k2.y * y + tri.k2.z;
                fn(run.texel + i, a + b1 * e1 + b2 * e2);
            }
        }
    }
}

}  // namespace engine

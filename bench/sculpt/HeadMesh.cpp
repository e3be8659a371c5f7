/*
 * Lays out a latitude and longitude grid of unit directions and pushes each one through two shape
 * functions, a lumpy ball and a head. Both shapes therefore share vertex order, UVs and triangles,
 * which lets the second be stored as per-vertex differences from the first. The winding is settled
 * on the ball, then normals are computed for both shapes, and only then are the differences taken.
 * Up is +y and the face looks along -z.
 */
#include "bench/sculpt/HeadMesh.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRadius = 0.5f;

// A Gaussian hill around the direction c, which need not be unit length. It gives amp at the
// centre and about 0.37 of amp one width away along an axis. A negative amp makes a dent.
float Bump(Vec3 d, Vec3 c, float wx, float wy, float wz, float amp) {
    const Vec3 e = d - glm::normalize(c);
    return amp * std::exp(-((e.x / wx) * (e.x / wx) + (e.y / wy) * (e.y / wy) + (e.z / wz) * (e.z / wz)));
}

// The waves change the radius by at most 9 percent, so r stays between 0.455 and 0.545 before the
// axis scaling.
Vec3 Lump(Vec3 d) {
    const float r = kRadius * (1.f + 0.05f * std::sin(3.1f * d.x + 1.3f) * std::cos(2.3f * d.y) +
                               0.04f * std::sin(2.7f * d.z + 0.4f * d.y));
    return Vec3(d.x * r * 0.97f, d.y * r * 0.92f, d.z * r * 0.97f);
}

Vec3 Head(Vec3 d) {
    float sx = 0.80f, sy = 1.08f, sz = 0.94f;
    // The taper grows from nothing at the equator to its full amount at d.y = -0.8. At -0.4 it is
    // half done, so sx is 0.80 * 0.89 = 0.712.
    if (d.y < 0.f) {
        sx *= 1.f - 0.22f * std::min(1.f, -d.y / 0.8f);
        sz *= 1.f - 0.08f * std::min(1.f, -d.y / 0.8f);
    }
    float r = 1.f;
    // Bumps add to a relative radius of 1 and may overlap. Off-centre ones come in pairs with x
    // negated, so a change to one needs the same change in its twin to keep the head symmetric.
    r += Bump(d, {0.f, -0.08f, -1.f}, 0.09f, 0.20f, 0.30f, 0.20f);
    r += Bump(d, {0.f, -0.22f, -0.97f}, 0.06f, 0.05f, 0.30f, 0.05f);
    r += Bump(d, {0.30f, 0.22f, -0.93f}, 0.16f, 0.06f, 0.30f, 0.06f);
    r += Bump(d, {-0.30f, 0.22f, -0.93f}, 0.16f, 0.06f, 0.30f, 0.06f);
    r += Bump(d, {0.30f, 0.08f, -0.95f}, 0.10f, 0.07f, 0.30f, -0.07f);
    r += Bump(d, {-0.30f, 0.08f, -0.95f}, 0.10f, 0.07f, 0.30f, -0.07f);
    r += Bump(d, {0.46f, -0.16f, -0.87f}, 0.16f, 0.14f, 0.30f, 0.06f);
    r += Bump(d, {-0.46f, -0.16f, -0.87f}, 0.16f, 0.14f, 0.30f, 0.06f);
    r += Bump(d, {0.f, -0.40f, -0.91f}, 0.14f, 0.035f, 0.30f, -0.03f);
    r += Bump(d, {0.f, -0.33f, -0.94f}, 0.12f, 0.04f, 0.30f, 0.025f);
    r += Bump(d, {0.f, -0.62f, -0.78f}, 0.16f, 0.10f, 0.30f, 0.08f);
    r += Bump(d, {0.98f, 0.02f, 0.10f}, 0.30f, 0.20f, 0.09f, 0.30f);
    r += Bump(d, {-0.98f, 0.02f, 0.10f}, 0.30f, 0.20f, 0.09f, 0.30f);
    r += Bump(d, {0.f, 0.55f, 0.80f}, 0.6f, 0.4f, 0.4f, 0.05f);
    Vec3 p(d.x * sx * r, d.y * sy * r, d.z * sz * r);
    // Narrowing starts from a factor of 1 at the threshold, so no step shows, and reaches 0.55 at
    // d.y = -0.92.
    if (d.y < -0.72f) {
        const float k = 1.f - 0.45f * std::min(1.f, (-0.72f - d.y) / 0.2f);
        p.x *= k;
        p.z *= k;
    }
    return p * kRadius;
}

std::vector<Vec3> NormalsOf(const std::vector<Vec3>& pos, const std::vector<int>& tris) {
    engine::Mesh m;
    m.SetVertices(pos);
    m.SetTriangles(tris);
    m.RecalculateNormals();
    return m.GetNormals();
}

}  // namespace

// Both counts are divisors and must be positive. Fewer than two rings yields no triangles.
std::shared_ptr<engine::Mesh> MakeHeadMesh(int rings, int segments) {
    std::vector<Vec3> base, target;
    std::vector<Vec2> uvs;
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / rings;
        const float theta = std::numbers::pi_v<float> * v;
        // The last column repeats the first one's position, so the seam can hold both u = 0 and u
        // = 1.
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / segments;
            const float phi = 2.f * std::numbers::pi_v<float> * u;
            const Vec3 d(std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi));
            base.push_back(Lump(d));
            target.push_back(Head(d));
            uvs.emplace_back(u, 1.f - v);
        }
    }
    std::vector<int> tris;
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const int a = i * row + j, b = a + row, c = a + 1, e = b + 1;
            // In the top row a and c meet at the pole, and in the bottom row b and e do. Those
            // zero-area triangles are left out.
            if (i > 0) tris.insert(tris.end(), {a, b, c});
            if (i < rings - 1) tris.insert(tris.end(), {c, b, e});
        }
    // Front faces point out of the head.
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vec3 a = base[tris[t]], b = base[tris[t + 1]], c = base[tris[t + 2]];
        // The corner sum points outward from the origin, which lies inside the shape, so a
        // negative dot product means the face is turned inward.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.f) std::swap(tris[t + 1], tris[t + 2]);
    }
    const std::vector<Vec3> nb = NormalsOf(base, tris), nt = NormalsOf(target, tris);
    std::vector<Vec3> dv(base.size()), dn(base.size());
    for (size_t k = 0; k < base.size(); ++k) {
        dv[k] = target[k] - base[k];
        dn[k] = nt[k] - nb[k];
    }
    auto mesh = std::make_shared<engine::Mesh>("Head");
    mesh->SetVertices(std::move(base));
    mesh->SetNormals(nb);
    mesh->SetUV0(std::move(uvs));
    mesh->SetTriangles(tris);
    mesh->RecalculateTangents();
    mesh->AddBlendShapeFrame("Sculpt", 100.f, std::move(dv), std::move(dn));
    return mesh;
}

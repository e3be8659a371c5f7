/*
 * Checks the generated shapes by measuring their geometry instead of comparing stored vertex
 * lists. Two helpers do the heavy work: one sums a signed volume, which shows size and facing
 * together, and the other counts edges that are not shared properly, which shows holes and flipped
 * faces. The cases then cover attribute arrays, sizes, UV ranges and normals. Front faces are
 * clockwise seen from outside, and the signs in all the facing checks depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// The mesh is built by a function, so construction happens inside the loop, under the trace that
// names the shape.
struct Case {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool closed;
    float expectedVolume;  // only for closed meshes (0 = do not check)
};

// Signed volume by the divergence theorem; positive when front faces point outwards
// (clockwise seen from outside means cross(b - a, c - a) points outwards).
float SignedVolume(const Mesh& m) {
    const auto& v = m.GetVertices();
    const auto t = m.GetTriangles();
    double vol = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // Each triangle forms a tetrahedron with the origin whose signed volume is a sixth of this
        // product. Parts outside the shape cancel between near and far faces, so the sum holds for
        // a closed mesh wherever the origin lies.
        vol += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(vol / 6.0);
}

}  // namespace

TEST(Primitives, EveryShapeHasConsistentAttributesAndFacesOutwards) {
    const std::vector<Vec2> vase = {{0.01f, 0}, {0.5f, 0.1f}, {0.3f, 0.6f}, {0.4f, 1.f}};
    const float pi = 3.14159265f;
    // The expected volumes are the textbook formulas. The capsule's 2 is its total height: the
    // caps take 0.5 each, leaving a cylinder of length 1 plus one full sphere of radius 0.5. The
    // torus is 2 * pi^2 * R * r^2 with r^2 = 0.0625.
    const std::vector<Case> cases = {
        {"uv sphere", [] { return Primitives::UVSphere(1.f, 48, 24); }, true, 4.f / 3.f * pi},
        {"ico sphere", [] { return Primitives::IcoSphere(1.f, 3); }, true, 4.f / 3.f * pi},
        {"cube", [] { return Primitives::Cube(Vec3(1, 2, 3)); }, true, 6.f},
        {"cylinder", [] { return Primitives::Cylinder(0.5f, 2.f, 64); }, true, pi * 0.25f * 2.f},
        {"capsule", [] { return Primitives::Capsule(0.5f, 2.f, 48, 12); }, true,
         pi * 0.25f * 1.f + 4.f / 3.f * pi * 0.125f},
        {"torus", [] { return Primitives::Torus(1.f, 0.25f, 64, 32); }, true, 2.f * pi * pi * 1.f * 0.0625f},
        {"plane", [] { return Primitives::Plane(10.f, 4); }, false, 0},
        {"quad", [] { return Primitives::Quad(2.f); }, false, 0},
        {"lathe", [&] { return Primitives::Lathe(vase, 24); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        const size_t n = m->GetVertices().size();
        ASSERT_GT(n, 0u);
        EXPECT_EQ(m->GetNormals().size(), n);
        EXPECT_EQ(m->GetTangents().size(), n);
        EXPECT_EQ(m->GetUV0().size(), n);
        ASSERT_FALSE(m->GetTriangles().empty());
        // Every triangle faces along its vertices' normals.
        const auto t = m->GetTriangles();
        const auto& v = m->GetVertices();
        const auto& nn = m->GetNormals();
        int wrong = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vec3 fn = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The three normals are summed so that the test also suits smooth shapes, where no
            // single vertex normal matches the face. A triangle without area gives 0 and is not
            // counted.
            if (glm::dot(fn, nn[t[i]] + nn[t[i + 1]] + nn[t[i + 2]]) < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (const Vec3& q : nn)
            EXPECT_NEAR(glm::length(q), 1.f, 1e-4);
        if (c.closed && c.expectedVolume > 0) {
            // Flat facets enclose slightly less than the round surface they approximate, hence the
            // 3% margin. A shape turned inside out gives a negative volume and fails.
            EXPECT_NEAR(SignedVolume(*m), c.expectedVolume, c.expectedVolume * 0.03f);
        }
    }
}

TEST(Primitives, SizesAndPlacement) {
    auto s = Primitives::UVSphere(2.f);
    EXPECT_NEAR(s->GetBounds().Size().x, 4.f, 1e-3);
    EXPECT_NEAR(s->GetBounds().Size().y, 4.f, 1e-3);
    auto p = Primitives::Plane(10.f, 2);
    EXPECT_NEAR(p->GetBounds().Size().x, 10.f, 1e-4);
    EXPECT_EQ(p->GetBounds().Size().y, 0.f);
    EXPECT_EQ(p->GetNormals()[0], Vec3(0, 1, 0));
    auto q = Primitives::Quad();
    EXPECT_EQ(q->GetNormals()[0], Vec3(0, 0, -1));
    // The height of 0.2 is less than the two caps need, 2 * 0.5, so the result measures 1 from top
    // to bottom.
    auto cap = Primitives::Capsule(0.5f, 0.2f);  // too short: becomes a sphere
    EXPECT_NEAR(cap->GetBounds().Size().y, 1.f, 1e-4);
    auto lathe = Primitives::Lathe(std::vector<Vec2>{{1, 0}}, 8);  // one point: nothing to revolve
    EXPECT_EQ(lathe->GetVertexCount(), 0);
}

namespace {

// Each edge, once vertices at the same place are merged, borders exactly two triangles that run along it
// in opposite directions: no holes, no flipped faces. Seam and cap vertices repeat positions on purpose.
int OpenOrTwistedEdges(const Mesh& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](const Vec3& p) {
        // Rounding to steps of 0.0001 gives seam vertices the same key despite small float
        // differences, so they count as one corner.
        const auto key =
            std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // emplace keeps the entry already there, so a known position returns its old number and a
        // new one takes the next free number.
        return ids.emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> directed;
    const auto t = m.GetTriangles();
    const auto& v = m.GetVertices();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const int a = id(v[t[i]]), b = id(v[t[i + 1]]), c = id(v[t[i + 2]]);
        if (a == b || b == c || c == a) continue;  // a sliver at a pole
        // Triangle (a, b, c) records a to b, b to c and c to a. A neighbour with matching winding
        // walks the shared edge the other way, recording b to a.
        for (auto e : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, a)})
            ++directed[e];
    }
    int bad = 0;
    // A count of 2 means that two triangles run along the edge in the same direction, so one is
    // flipped or doubled. A missing reverse edge means the surface is open there.
    for (const auto& [e, count] : directed)
        if (count != 1 || directed.count({e.second, e.first}) == 0) ++bad;
    return bad;
}

}  // namespace

TEST(Primitives, ClosedShapesAreWatertightCentredAndUvInRange) {
    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    };
    // A size of zero skips the extent check, as for the ico sphere. The torus measures 2 * (1 +
    // 0.25) = 2.5 across and 2 * 0.25 = 0.5 in height. The counts around the axis, 8 and 12,
    // divide by four, so a ring can reach its full width along both x and z; a hexagon could not.
    const Shape shapes[] = {
        {"uv sphere", Primitives::UVSphere(1.f, 12, 6), Vec3(2.f)},
        {"ico sphere", Primitives::IcoSphere(1.f, 1), Vec3(0)},
        {"cube", Primitives::Cube(Vec3(1, 2, 3)), Vec3(1, 2, 3)},
        {"cylinder", Primitives::Cylinder(0.5f, 2.f, 8), Vec3(1, 2, 1)},
        {"capsule", Primitives::Capsule(0.5f, 3.f, 8, 3), Vec3(1, 3, 1)},
        {"torus", Primitives::Torus(1.f, 0.25f, 12, 8), Vec3(2.5f, 0.5f, 2.5f)},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(OpenOrTwistedEdges(*s.mesh), 0);
        const Bounds b = s.mesh->GetBounds();
        EXPECT_NEAR(glm::length(b.center), 0.f, 1e-4f);
        if (s.size != Vec3(0)) {
            EXPECT_NEAR(b.Size().x, s.size.x, 1e-4f);
            EXPECT_NEAR(b.Size().y, s.size.y, 1e-4f);
            EXPECT_NEAR(b.Size().z, s.size.z, 1e-4f);
        }
        for (const Vec2& uv : s.mesh->GetUV0()) {
            EXPECT_GE(std::min(uv.x, uv.y), -1e-5f);
            EXPECT_LE(std::max(uv.x, uv.y), 1.f + 1e-5f);
        }
    }
}

// Textures wrap the round shapes upright: v climbs with the height, from 0 at the bottom to 1 at the top.
TEST(Primitives, RoundShapesRunVUpwards) {
    for (const auto& [name, mesh] : {std::pair{"uv sphere", Primitives::UVSphere(1.f, 12, 6)},
                                     std::pair{"ico sphere", Primitives::IcoSphere(1.f, 2)},
                                     std::pair{"capsule", Primitives::Capsule(0.5f, 3.f, 8, 3)}}) {
        SCOPED_TRACE(name);
        const auto& v = mesh->GetVertices();
        const auto& uv = mesh->GetUV0();
        std::vector<size_t> order(v.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Indices are sorted by height so the vertex and UV arrays stay paired. Ties come out in
        // no fixed order, so vertices at one height must share nearly the same v to pass the
        // comparison below.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a].y < v[b].y; });
        EXPECT_NEAR(uv[order.front()].y, 0.f, 1e-3f);
        EXPECT_NEAR(uv[order.back()].y, 1.f, 1e-3f);
        for (size_t k = 1; k < order.size(); ++k)
            EXPECT_GE(uv[order[k]].y, uv[order[k - 1]].y - 1e-5f) << v[order[k]].y;
    }
}

// The unsubdivided icosahedron is regular: thirty edges of one length, five meeting at every corner.
TEST(Primitives, IcosahedronIsRegular) {
    auto m = Primitives::IcoSphere(1.f, 0);
    // Exactly twelve vertices means that no corner is repeated for a seam, which lets the degree
    // count below work on plain indices.
    ASSERT_EQ(m->GetVertexCount(), 12);
    const auto t = m->GetTriangles();
    ASSERT_EQ(t.size(), 60u);
    const auto& v = m->GetVertices();
    // This comes to about 1.0515 for a radius of 1.
    const float edge = 4.f / std::sqrt(10.f + 2.f * std::sqrt(5.f));  // of a unit circumradius
    std::vector<int> degree(12, 0);
    for (size_t i = 0; i < t.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(glm::distance(v[t[i + k]], v[t[i + (k + 1) % 3]]), edge, 1e-4f);
            // Each triangle adds one to each of its corners: 20 triangles give 60, and 60 / 12
            // corners is 5.
            ++degree[static_cast<size_t>(t[i + k])];
        }
    for (int d : degree)
        EXPECT_EQ(d, 5);
}

TEST(Primitives, CubeFacesLieOnTheirPlanes) {
    const Vec3 half(0.5f, 1.f, 1.5f);
    auto m = Primitives::Cube(half * 2.f);
    // Six faces with four corners of their own: corners are not shared between faces, so each can
    // carry its face's flat normal.
    ASSERT_EQ(m->GetVertexCount(), 24);
    const auto& v = m->GetVertices();
    const auto& n = m->GetNormals();
    for (size_t i = 0; i < v.size(); ++i) {
        // For a normal along -x the corner's x is -0.5 and the product is +0.5, equal to the half
        // size on that axis. An inward normal would give -0.5.
        EXPECT_NEAR(glm::dot(v[i], n[i]), glm::dot(half, glm::abs(n[i])), 1e-5f) << i;
        EXPECT_NEAR(glm::length(glm::abs(v[i]) - half), 0.f, 1e-5f) << i;  // a corner
    }
}

// A lathe's normals stand across its profile: straight out on a cylinder wall, tilted up on a cone.
TEST(Primitives, LatheNormalsFaceAwayFromTheAxis) {
    struct Case {
        std::vector<Vec2> profile;
        Vec2 normal;  // (out from the axis, up)
    };
    // The cone's profile moves by (-0.5, 1), so the outward direction across it is (1, 0.5), or
    // (2, 1) / sqrt(5) at unit length.
    const Case cases[] = {
        {{{1, 0}, {1, 1}, {1, 2}}, {1, 0}},
        {{{1, 0}, {0.5f, 1}}, Vec2(2, 1) / std::sqrt(5.f)},
    };
    for (const Case& c : cases) {
        auto m = Primitives::Lathe(c.profile, 6);
        // Six segments need seven columns because the first is repeated at the end to close the
        // turn, so three profile points give 21 vertices.
        EXPECT_EQ(m->GetVertexCount(), 7 * static_cast<int>(c.profile.size()));
        const auto& v = m->GetVertices();
        const auto& n = m->GetNormals();
        for (size_t i = 0; i < v.size(); ++i) {
            // No profile point here has radius 0, so this vector has a length and can be
            // normalised.
            const Vec3 out = glm::normalize(Vec3(v[i].x, 0, v[i].z));
            EXPECT_NEAR(glm::dot(n[i], out), c.normal.x, 1e-4f) << i;
            EXPECT_NEAR(n[i].y, c.normal.y, 1e-4f) << i;
        }
    }
    EXPECT_EQ(Primitives::Lathe(cases[1].profile, 40)->GetVertexCount(), 82);
}

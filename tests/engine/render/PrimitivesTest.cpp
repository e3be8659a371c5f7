#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Primitives.h"

using namespace engine;

namespace {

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
        vol += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(vol / 6.0);
}

}  // namespace

TEST(Primitives, EveryShapeHasConsistentAttributesAndFacesOutwards) {
    const std::vector<Vec2> vase = {{0.01f, 0}, {0.5f, 0.1f}, {0.3f, 0.6f}, {0.4f, 1.f}};
    const float pi = 3.14159265f;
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
            if (glm::dot(fn, nn[t[i]] + nn[t[i + 1]] + nn[t[i + 2]]) < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (const Vec3& q : nn)
            EXPECT_NEAR(glm::length(q), 1.f, 1e-4);
        if (c.closed && c.expectedVolume > 0) {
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
    auto cap = Primitives::Capsule(0.5f, 0.2f);  // too short: becomes a sphere
    EXPECT_NEAR(cap->GetBounds().Size().y, 1.f, 1e-4);
    auto lathe = Primitives::Lathe(std::vector<Vec2>{{1, 0}}, 8);  // one point: nothing to revolve
    EXPECT_EQ(lathe->GetVertexCount(), 0);
}

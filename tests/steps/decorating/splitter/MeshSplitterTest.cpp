// The plane splitter: which half each triangle lands in, the vertices a cut adds, the halves it builds and
// the caps that close a cut, on small meshes whose answer is known.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/MeshSplitterConcave.h"
#include "steps/decorating/splitter/PlaneMath.h"
#include "steps/decorating/splitter/SplitterHelper.h"
#include "tests/steps/decorating/splitter/SplitterFixtures.h"

using namespace MeshSplitting;
using engine::Vec2;
using engine::Vec3;

namespace {

using splitter_test::MakeMesh;
using splitter_test::Prism;
using Cut = splitter_test::Cut<MeshSplitterConcave>;

float TriangleArea(const engine::Mesh& m, size_t first) {
    const auto& tri = m.GetIndices();
    const auto& p = m.GetVertices();
    const Vec3 a = p[tri[first]], b = p[tri[first + 1]], c = p[tri[first + 2]];
    return 0.5f * glm::length(glm::cross(b - a, c - a));
}

TEST(PlaneMath, SideAndCrossing) {
    const PlaneMath plane(Vec3(0, 1, 0), Vec3(0, 2, 0));
    EXPECT_FLOAT_EQ(plane.PointSide(Vec3(5, 3, 0)), 4.f) << "the normal's length scales the side value";
    EXPECT_FLOAT_EQ(plane.LineIntersect(Vec3(0, 0, 0), Vec3(0, 4, 0)), 0.25f);
    EXPECT_FALSE(std::isfinite(plane.LineIntersect(Vec3(0, 0, 0), Vec3(1, 0, 0))));
}

TEST(SplitterHelper, UncutTriangleSideTable) {
    const PlaneMath plane(Vec3(0.f), Vec3(0, 1, 0));
    struct Case {
        Vec3 a, b, c;
        float sign;  // > 0 upper, <= 0 lower
    } cases[] = {
        {{0, 1, 0}, {1, -1, 0}, {0, 0, 1}, 1.f},       // the first corner decides
        {{0, 5e-6f, 0}, {1, -1, 0}, {0, 2, 1}, -1.f},  // within the band: the second decides
        {{0, 0, 0}, {1, 0, 0}, {0, 3e-6f, 1}, 1.f},    // both in the band: the third, however small
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.f},        // all on the plane: zero, which counts as lower
    };
    for (const Case& c : cases) {
        const Vec3 v[3] = {c.a, c.b, c.c};
        const float side = SplitterHelper::GetPlaneSide(plane, v);
        if (c.sign > 0) {
            EXPECT_GT(side, 0.f);
        } else if (c.sign < 0) {
            EXPECT_LT(side, 0.f);
        } else {
            EXPECT_EQ(side, 0.f);
        }
    }
}

TEST(MeshSplitterConcave, PlaneMissingTheMeshLeavesOneHalfEmpty) {
    Cut cut(engine::Primitives::Cube(Vec3(1.f)), Vec3(0, 5, 0), Vec3(0, 1, 0));
    cut.splitter.MeshSplit();
    EXPECT_FALSE(cut.container.HasMeshUpper());
    EXPECT_TRUE(cut.container.HasMeshLower());
    EXPECT_EQ(cut.container.trisDown.size(), cut.container.triangles.size());
    EXPECT_EQ(cut.container.CreateMeshUpper()->GetVertexCount(), 0);
    EXPECT_TRUE(cut.splitter.GetEdges().empty());
}

TEST(MeshSplitterConcave, VertexOnThePlaneDoesNotCut) {
    // One corner on the plane, the others above: no side is crossed, the triangle stays whole and up.
    Cut cut(MakeMesh({{0, 0, 0}, {1, 1, 0}, {0, 1, 1}}, {0, 1, 2}), Vec3(0.f), Vec3(0, 1, 0));
    cut.splitter.MeshSplit();
    EXPECT_EQ(cut.container.trisUp, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(cut.container.verticesNew.empty());
}

TEST(MeshSplitterConcave, CutTriangleKeepsWindingAndSharedSidesAreNotWelded) {
    // Two triangles sharing the side (0,2) that the plane y = 0.5 crosses.
    Cut cut(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {0, 1, 2, 0, 2, 3}), Vec3(0, 0.5f, 0),
            Vec3(0, 1, 0));
    cut.splitter.MeshSplit();
    // Each triangle: one small piece up (its top corner) and two pieces down.
    EXPECT_EQ(cut.container.trisUp.size(), 6u);
    EXPECT_EQ(cut.container.trisDown.size(), 12u);
    EXPECT_EQ(cut.container.verticesNew.size(), 4u) << "two new vertices per cut triangle";
    int onShared = 0;
    for (const Vec3& v : cut.container.verticesNew)
        onShared += SplitterHelper::CompareVector3(v, Vec3(0, 0.5f, 0)) ? 1 : 0;
    EXPECT_EQ(onShared, 2);
    // Every piece faces the way its source did (+z here).
    for (const auto* tris : {&cut.container.trisUp, &cut.container.trisDown}) {
        for (size_t i = 0; i < tris->size(); i += 3) {
            const auto P = [&](int k) {
                return k < 4 ? cut.container.vertices[k] : cut.container.verticesNew[k - 4];
            };
            const Vec3 n = glm::cross(P((*tris)[i + 1]) - P((*tris)[i]), P((*tris)[i + 2]) - P((*tris)[i]));
            EXPECT_GE(n.z, -1e-6f);
        }
    }
    EXPECT_EQ(cut.splitter.GetEdges().size(), 2u);
}

TEST(MeshContainer, NewVertexClampsAndTakesTheNearerBoneWeights) {
    auto m = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    m->SetUV0({{0, 0}, {1, 0}, {0, 1}});
    engine::BoneWeight w0, w1;
    w0.boneIndex0 = 3;
    w0.weight0 = 1.f;
    w1.boneIndex0 = 7;
    w1.weight0 = 1.f;
    m->SetBoneWeights({w0, w1, w0});
    MeshContainer c(m.get(), nullptr);
    c.MeshInitialize();
    const int far = c.AddLerpVertex(0, 1, 1.3f);
    const int near = c.AddLerpVertex(0, 1, 0.49f);
    EXPECT_EQ(far, 3);
    EXPECT_EQ(near, 4);
    EXPECT_EQ(c.verticesNew[0], Vec3(2, 0, 0)) << "clamped onto the second vertex";
    EXPECT_EQ(c.boneWeightsNew[0].boneIndex0, 7);
    EXPECT_EQ(c.boneWeightsNew[1].boneIndex0, 3);
    EXPECT_FLOAT_EQ(c.uvNew[1].x, 0.49f);
    EXPECT_TRUE(c.colorsNew.empty()) << "the source has no colours";
}

TEST(MeshContainer, HalfNumbersVerticesByFirstUse) {
    std::vector<Vec3> v(10);
    for (int i = 0; i < 10; ++i)
        v[i] = Vec3(static_cast<float>(i), 0, 0);
    auto m = MakeMesh(v, {0, 1, 2});
    MeshContainer c(m.get(), nullptr);
    c.MeshInitialize();
    auto half = c.CreateMesh({7, 3, 7, 9, 3, 9});
    EXPECT_EQ(half->GetVertexCount(), 3);
    EXPECT_EQ(half->GetTriangles(), (std::vector<int>{0, 1, 0, 2, 1, 2}));
    EXPECT_EQ(half->GetVertices()[2], Vec3(9, 0, 0));
    EXPECT_TRUE(half->GetNormals().empty());
}

// Closes a prism cut at y = 0 and returns (upper cap area, lower cap area).
std::pair<float, float> CapAreas(Cut& cut, Vec3 normal) {
    cut.splitter.MeshSplit();
    EXPECT_TRUE(cut.container.IsMeshSplit());
    const size_t upBefore = cut.container.trisUp.size(), downBefore = cut.container.trisDown.size();
    cut.splitter.MeshCreateCaps();
    auto up = cut.container.CreateMeshUpper();
    auto down = cut.container.CreateMeshLower();
    float upArea = 0, downArea = 0;
    for (size_t i = upBefore; i < cut.container.trisUp.size(); i += 3) {
        upArea += TriangleArea(*up, i);
        const auto& p = up->GetVertices();
        const auto& t = up->GetIndices();
        const Vec3 g = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
        EXPECT_LE(glm::dot(g, normal), 1e-6f) << "the upper cap faces against the plane normal";
    }
    for (size_t i = downBefore; i < cut.container.trisDown.size(); i += 3) {
        downArea += TriangleArea(*down, i);
        const auto& p = down->GetVertices();
        const auto& t = down->GetIndices();
        const Vec3 g = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
        EXPECT_GE(glm::dot(g, normal), -1e-6f) << "the lower cap faces along the plane normal";
    }
    return {upArea, downArea};
}

TEST(MeshSplitterCaps, BoxCutThroughTheMiddleIsClosedOnBothHalves) {
    Cut cut(Prism({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}), Vec3(0.f), Vec3(0, 1, 0));
    const auto [up, down] = CapAreas(cut, Vec3(0, 1, 0));
    EXPECT_NEAR(up, 4.f, 1e-4f);
    EXPECT_NEAR(down, 4.f, 1e-4f);
    ASSERT_EQ(cut.splitter.GetBorders().size(), 1u);
    // Two cut segments per side lie in line: they are melted, not capped as slivers.
    EXPECT_LE(cut.splitter.GetCapTriangles().size() / 3, 5u);
    // Each cap vertex faces its half's way; the lists stay as long as the vertices (no normals in source).
    EXPECT_TRUE(cut.container.normalsNew.empty());
    EXPECT_TRUE(cut.container.uvNew.empty());
    EXPECT_TRUE(cut.container.tangentsNew.empty());
}

TEST(MeshSplitterCaps, ConcaveSectionIsCappedWithoutSpillingOutside) {
    // An L of three unit squares: the corner at (1, 1) is reflex.
    Cut cut(Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), Vec3(0.f), Vec3(0, 1, 0));
    const auto [up, down] = CapAreas(cut, Vec3(0, 1, 0));
    EXPECT_NEAR(up, 3.f, 1e-4f);
    EXPECT_NEAR(down, 3.f, 1e-4f);
    // No cap triangle covers the missing square round (1.5, 1.5).
    const auto& tris = cut.splitter.GetCapTriangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec3 c(0.f);
        for (int k = 0; k < 3; ++k)
            c += cut.container.WorldPosition(tris[i + k]) / 3.f;
        EXPECT_FALSE(c.x > 1.f && c.z > 1.f) << "triangle centred at " << c.x << "," << c.z;
    }
}

TEST(MeshSplitterCaps, SingleSegmentMakesNoCap) {
    Cut cut(MakeMesh({{0, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2}), Vec3(0.f), Vec3(0, 1, 0));
    cut.splitter.MeshSplit();
    ASSERT_EQ(cut.splitter.GetEdges().size(), 1u);
    const size_t up = cut.container.trisUp.size();
    cut.splitter.MeshCreateCaps();
    EXPECT_TRUE(cut.splitter.GetCapTriangles().empty());
    EXPECT_EQ(cut.container.trisUp.size(), up);
}

TEST(MeshSplitterCaps, CapAttributesFollowTheSource) {
    // With normals, UVs and tangents the cap vertices carry each, one entry per vertex.
    auto cube = engine::Primitives::Cube(Vec3(2.f));
    cube->RecalculateTangents();
    cube->SetColors32({});
    Cut cut(cube, Vec3(0.f), Vec3(0, 1, 0));
    cut.splitter.SetCapUV(true, true, Vec2(0.5f, 0.5f), Vec2(1.f, 1.f));
    cut.splitter.MeshSplit();
    cut.splitter.MeshCreateCaps();
    const MeshContainer& c = cut.container;
    EXPECT_EQ(c.normalsNew.size(), c.verticesNew.size());
    EXPECT_EQ(c.uvNew.size(), c.verticesNew.size());
    EXPECT_EQ(c.tangentsNew.size(), c.verticesNew.size());
    auto up = c.CreateMeshUpper();
    EXPECT_EQ(up->GetNormals().size(), static_cast<size_t>(up->GetVertexCount()));
    // The custom range holds every cap UV, and the layout spans it on both axes.
    Vec2 mn(10.f), mx(-10.f);
    for (const Vec2& uv : cut.splitter.GetCapUVs()) {
        mn = glm::min(mn, uv);
        mx = glm::max(mx, uv);
    }
    EXPECT_NEAR(mn.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mn.y, 0.5f, 1e-5f);
    EXPECT_NEAR(mx.x, 1.f, 1e-5f);
    EXPECT_NEAR(mx.y, 1.f, 1e-5f);
    // Cap normals face away from each half.
    const size_t capStart = c.verticesNew.size() - cut.splitter.GetCapTriangles().size() * 2;
    EXPECT_EQ(c.normalsNew[capStart], Vec3(0, -1, 0));
    EXPECT_EQ(c.normalsNew[capStart + 1], Vec3(0, 1, 0));
}

TEST(MeshSplitterCaps, HalvesPastSixtyFiveThousandVerticesKeepTheirIndices) {
    // A strip of unwelded quads, cut near one end: the big half has more than 65,535 vertices.
    std::vector<Vec3> v;
    std::vector<int> t;
    const int quads = 17000;
    for (int i = 0; i < quads; ++i) {
        const float x = static_cast<float>(i);
        const int b = static_cast<int>(v.size());
        v.insert(v.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    Cut cut(MakeMesh(v, t), Vec3(10.5f, 0, 0), Vec3(1, 0, 0));
    cut.splitter.MeshSplit();
    auto up = cut.container.CreateMeshUpper();
    ASSERT_GT(up->GetVertexCount(), 65535);
    EXPECT_EQ(up->GetIndexFormat(), engine::IndexFormat::UInt32);
    uint32_t maxIndex = 0;
    for (uint32_t i : up->GetIndices())
        maxIndex = std::max(maxIndex, i);
    EXPECT_EQ(maxIndex, static_cast<uint32_t>(up->GetVertexCount() - 1));
    // The last triangle still names the far end of the strip.
    const auto& idx = up->GetIndices();
    EXPECT_FLOAT_EQ(up->GetVertices()[idx[idx.size() - 2]].x, static_cast<float>(quads));
}

}  // namespace

// The convex splitter: the triangle cut through a corner, the cap points collected once, and the fan that
// closes a convex section, facing away from its own half.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/MeshSplitterConvex.h"
#include "steps/decorating/splitter/PlaneMath.h"
#include "steps/decorating/splitter/SplitterHelper.h"
#include "tests/steps/decorating/splitter/SplitterFixtures.h"

using namespace MeshSplitting;
using engine::Vec2;
using engine::Vec3;

namespace {

using splitter_test::MakeMesh;
using splitter_test::Prism;
using Cut = splitter_test::Cut<MeshSplitterConvex>;

TEST(MeshSplitterConvex, ATriangleCutThroughACornerMakesTwoWithOneNewVertex) {
    // Side 0-1 crosses y = 0 at its middle; corner 2 lies on the plane.
    struct Case {
        std::vector<int> tri;
        std::vector<int> up, down;
    } cases[] = {
        {{0, 1, 2}, {3, 1, 2}, {0, 3, 2}},  // the first corner is below
        {{1, 0, 2}, {1, 3, 2}, {3, 0, 2}},  // the first corner is above
    };
    for (const Case& c : cases) {
        Cut cut(MakeMesh({{0, -1, 0}, {0, 1, 0}, {1, 0, 0}}, c.tri), Vec3(0.f), Vec3(0, 1, 0));
        cut.splitter.MeshSplit();
        EXPECT_EQ(cut.container.trisUp, c.up);
        EXPECT_EQ(cut.container.trisDown, c.down);
        ASSERT_EQ(cut.container.verticesNew.size(), 1u);
        EXPECT_TRUE(SplitterHelper::CompareVector3(cut.container.verticesNew[0], Vec3(0.f)));
        EXPECT_EQ(cut.splitter.GetCapIndices(), std::vector<int>{3});
    }
}

TEST(MeshSplitterConvex, CapPointsAreCollectedOnceAndTwoMakeNoCap) {
    // Two triangles sharing the side (0,2) that y = 0.5 crosses: three distinct points on the cut.
    Cut cut(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {0, 1, 2, 0, 2, 3}), Vec3(0, 0.5f, 0),
            Vec3(0, 1, 0));
    cut.splitter.MeshSplit();
    EXPECT_EQ(cut.container.verticesNew.size(), 4u);
    EXPECT_EQ(cut.splitter.GetCapIndices().size(), 3u) << "the shared side's point is collected once";

    // One triangle: two points, a line and no cap.
    Cut single(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), Vec3(0, 0.5f, 0), Vec3(0, 1, 0));
    single.splitter.MeshSplit();
    const size_t up = single.container.trisUp.size(), down = single.container.trisDown.size();
    single.splitter.MeshCreateCaps();
    EXPECT_EQ(single.container.trisUp.size(), up);
    EXPECT_EQ(single.container.trisDown.size(), down);
}

TEST(MeshSplitterConvex, ASquareSectionIsClosedByAFanFacingAwayFromEachHalf) {
    Cut cut(Prism({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true), Vec3(0.f), Vec3(0, 1, 0));
    cut.splitter.SetCapUV(true, false, Vec2(0.f), Vec2(1.f));
    cut.splitter.MeshSplit();
    // Four corners and the middle of each face's diagonal; the middles lie in line and are dropped.
    EXPECT_EQ(cut.splitter.GetCapIndices().size(), 8u);
    const size_t up = cut.container.trisUp.size(), down = cut.container.trisDown.size();
    cut.splitter.MeshCreateCaps();
    ASSERT_EQ(cut.splitter.GetCapsSorted().size(), 4u);
    ASSERT_EQ(cut.container.trisUp.size(), up + 6);
    ASSERT_EQ(cut.container.trisDown.size(), down + 6);
    // The fan starts at the lowest corner (smallest z, then x) and turns one way round.
    EXPECT_TRUE(SplitterHelper::CompareVector3(cut.At(cut.splitter.GetCapsSorted()[0]), Vec3(-1, 0, -1)));
    const std::vector<Vec2> corners = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(cut.splitter.GetCapsUV(), corners);
    auto faces = [&](const std::vector<int>& tris, size_t from, float wantY) {
        for (size_t i = from; i < tris.size(); i += 3) {
            const Vec3 a = cut.At(tris[i]), b = cut.At(tris[i + 1]), c = cut.At(tris[i + 2]);
            const Vec3 n = glm::cross(b - a, c - a);
            EXPECT_GT(n.y * wantY, 0.f) << "cap triangle " << i / 3 << " faces the wrong way";
            EXPECT_NEAR(cut.NormalOf(tris[i]).y, wantY, 1e-6f) << "its vertices' normal";
        }
    };
    faces(cut.container.trisUp, up, -1.f);
    faces(cut.container.trisDown, down, 1.f);
}

TEST(MeshSplitterConvex, CustomCapUVsSpanTheGivenRange) {
    Cut cut(Prism({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, true), Vec3(0.f), Vec3(0, 1, 0));
    cut.splitter.SetCapUV(true, true, Vec2(0.5f, 0.25f), Vec2(1.f, 0.75f));
    cut.splitter.MeshSplit();
    cut.splitter.MeshCreateCaps();
    const std::vector<Vec2> want = {{0.5f, 0.25f}, {1.f, 0.25f}, {1.f, 0.75f}, {0.5f, 0.75f}};
    EXPECT_EQ(cut.splitter.GetCapsUV(), want);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {

class Line : public ::testing::Test {
protected:
    World world;
    LineRenderer* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST_F(Line, PositionsOutOfRangeReadZeroAndIgnoreWrites) {
    line->SetPositions({{1, 2, 3}, {4, 5, 6}});
    for (int i : {-1, 2, 7}) {
        EXPECT_EQ(line->GetPosition(i), Vec3(0)) << i;
        line->SetPosition(i, Vec3(9));
    }
    EXPECT_EQ(line->GetPositions(), (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->GetPositionCount(), 0);
}

// The strip runs across the line at every point, the first one included, whichever way the line goes.
TEST_F(Line, StripIsAcrossTheLineFromItsFirstPoint) {
    line->SetPositions({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});  // straight up, seen from -Z
    line->SetWidths(0.4f, 0.4f);
    const Mesh* m = line->BuildMesh(Vec3(0, 1, -10));
    ASSERT_NE(m, nullptr);
    const auto& v = m->GetVertices();
    for (int i = 0; i < 3; ++i) {
        const Vec3 across = v[static_cast<size_t>(i) * 2 + 1] - v[static_cast<size_t>(i) * 2];
        EXPECT_NEAR(std::fabs(across.x), 0.4f, 1e-5f) << i;
        EXPECT_NEAR(across.y, 0.f, 1e-5f) << i;
    }
}

// Stretch spreads the texture once over the whole line; tile repeats it once per width of length.
TEST_F(Line, TextureModesSetTheUAlongTheLine) {
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    line->SetWidths(0.5f, 0.5f);
    struct Case {
        LineTextureMode mode;
        float u[3];
    };
    const Case cases[] = {{LineTextureMode::Stretch, {0.f, 0.25f, 1.f}},
                          {LineTextureMode::Tile, {0.f, 2.f, 8.f}}};
    for (const Case& c : cases) {
        line->SetTextureMode(c.mode);
        const auto& uv = line->BuildMesh(Vec3(0, 0, -10))->GetUV0();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(uv[i * 2].x, c.u[i], 1e-5f) << static_cast<int>(c.mode) << " point " << i;
            EXPECT_EQ(uv[i * 2 + 1].x, uv[i * 2].x);
            EXPECT_EQ(uv[i * 2].y, 0.f);
            EXPECT_EQ(uv[i * 2 + 1].y, 1.f);
        }
    }
}

// The bounds hold the whole strip, half its width beyond the points, and follow the object only when
// the points are local to it.
TEST_F(Line, BoundsCoverTheWidthAndFollowLocalPointsOnly) {
    line->SetPositions({{0, 0, 0}, {2, 0, 0}});
    line->SetWidths(0.6f, 0.6f);
    line->GetTransform()->SetPosition(Vec3(10, 0, 0));
    Bounds b = line->GetBounds();  // world space: the object's move does not count
    EXPECT_TRUE(b.Contains(Vec3(0, 0.3f, 0)));
    EXPECT_TRUE(b.Contains(Vec3(2.29f, -0.29f, 0)));
    EXPECT_FALSE(b.Contains(Vec3(10, 0, 0)));
    line->SetUseWorldSpace(false);
    b = line->GetBounds();
    EXPECT_TRUE(b.Contains(Vec3(10, 0.3f, 0)));
    EXPECT_TRUE(b.Contains(Vec3(12, 0, 0)));
    EXPECT_FALSE(b.Contains(Vec3(1, 0, 0)));
    line->SetPositionCount(0);
    ExpectNear(line->GetBounds().center, Vec3(10, 0, 0));
}

TEST_F(Line, ColoursBlendFromStartToEnd) {
    line->SetPositions({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    line->SetStartColor(Color(1, 0, 0, 1));
    line->SetEndColor(Color(0, 0, 1, 0));
    const auto c = line->BuildMesh(Vec3(0, 0, -10))->GetColors();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_NEAR(c[2].r, 0.25f, 1e-5f);
    EXPECT_NEAR(c[3].b, 0.75f, 1e-5f);
    EXPECT_NEAR(c[3].a, 0.25f, 1e-5f);
    EXPECT_EQ(c[5].b, 1.f);
}

// Heights painted under a normal map: which normal each height field gives, and how it is stored.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "tests/engine/paint/PaintFixtures.h"

using namespace engine;

namespace {

constexpr int kSize = 8;

std::shared_ptr<Mesh> QuadMesh() {
    painttest::TestMesh t = painttest::Quad();
    auto mesh = std::make_shared<Mesh>("bump quad");
    mesh->SetVertices(t.positions);
    mesh->SetUV0(t.uvs);
    mesh->SetTriangles(std::vector<int>(t.indices.begin(), t.indices.end()));
    return mesh;
}

// The normal of the surface z = k * h, with h the height in 0..1 and k the height-to-slope scale of one
// texel step, encoded as a colour (0.5 + 0.5 n).
Color32 Encoded(float slopeX, float slopeY, float k) {
    Vec3 n = glm::normalize(Vec3(-k * slopeX, -k * slopeY, 1.f));
    return ToColor32(Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.f));
}

void ExpectNear(Color32 got, Color32 want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1) << what;
    EXPECT_NEAR(got.g, want.g, 1) << what;
    EXPECT_NEAR(got.b, want.b, 1) << what;
    EXPECT_EQ(got.a, 255) << what;
}

class NormalMapTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<Mesh> mesh = QuadMesh();
    GameObject* go = GameObject::Create("bump");
    PaintableTexture* bump = nullptr;

    void SetUp() override {
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        bump = go->AddComponent<PaintableTexture>();
        bump->width = bump->height = kSize;
        bump->propertyName = "_BumpMap";
        bump->normalMapConversion = true;
        bump->color = Color(0, 0, 0, 1);
        ASSERT_TRUE(bump->Activate());
    }
    // Writes every height and publishes them together.
    void SetHeights(const std::function<Color32(int, int)>& at) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                bump->WriteTexel(y * kSize + x, at(x, y));
        bump->PublishChanges({0, 0, kSize, kSize});
    }
    Color32 Normal(int x, int y) const { return bump->GetTexture()->GetPixel32(x, y); }
};

struct FieldCase {
    const char* name;
    std::function<Color32(int, int)> height;
    float strength;
    float slopeX, slopeY;  // per texel, in 0..1 height units
};

class HeightFields : public NormalMapTest, public ::testing::WithParamInterface<FieldCase> {};

// Heights are the texel's luminance; the normal leans away from the rise, by the slope times the strength.
TEST_P(HeightFields, InteriorNormalFollowsTheSlope) {
    const FieldCase& c = GetParam();
    bump->normalStrength = c.strength;
    SetHeights(c.height);
    const Color32 want = Encoded(c.slopeX, c.slopeY, 2.f * c.strength);
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x)
            ExpectNear(Normal(x, y), want, "texel " + std::to_string(x) + "," + std::to_string(y));
}

Color32 Grey(int v) {
    return Color32(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HeightFields,
    ::testing::Values(
        FieldCase{"FlatHigh", [](int, int) { return Grey(200); }, 4.f, 0.f, 0.f},
        FieldCase{"RiseAlongX", [](int x, int) { return Grey(16 * x); }, 4.f, 16.f / 255.f, 0.f},
        FieldCase{"FallAlongX", [](int x, int) { return Grey(240 - 16 * x); }, 4.f, -16.f / 255.f, 0.f},
        FieldCase{"RiseAlongY", [](int, int y) { return Grey(16 * y); }, 4.f, 0.f, 16.f / 255.f},
        FieldCase{"Diagonal", [](int x, int y) { return Grey(8 * x + 16 * y); }, 4.f, 8.f / 255.f,
                  16.f / 255.f},
        FieldCase{"WeakStrength", [](int x, int) { return Grey(16 * x); }, 1.f, 16.f / 255.f, 0.f},
        FieldCase{"NoStrength", [](int x, int) { return Grey(16 * x); }, 0.f, 0.f, 0.f},
        // Luminance weights: red, green and blue rises of the same size lean by 0.299, 0.587 and 0.114.
        FieldCase{"RedRise", [](int x, int) { return Color32(static_cast<uint8_t>(30 * x), 0, 0, 255); }, 4.f,
                  0.299f * 30.f / 255.f, 0.f},
        FieldCase{"GreenRise", [](int x, int) { return Color32(0, static_cast<uint8_t>(30 * x), 0, 255); },
                  4.f, 0.587f * 30.f / 255.f, 0.f},
        FieldCase{"BlueRise", [](int x, int) { return Color32(0, 0, static_cast<uint8_t>(30 * x), 255); },
                  4.f, 0.114f * 30.f / 255.f, 0.f},
        // Alpha is not height.
        FieldCase{"AlphaRise", [](int x, int) { return Color32(50, 50, 50, static_cast<uint8_t>(30 * x)); },
                  4.f, 0.f, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NormalMapTest, EdgeTexelsReadTheirOwnHeightBeyondTheBorder) {
    bump->normalStrength = 4.f;
    SetHeights([](int x, int) { return Grey(16 * x); });
    // Half the slope at the edges: the missing neighbour repeats the edge height.
    ExpectNear(Normal(0, 4), Encoded(8.f / 255.f, 0.f, 8.f), "left edge");
    ExpectNear(Normal(kSize - 1, 4), Encoded(8.f / 255.f, 0.f, 8.f), "right edge");
    ExpectNear(Normal(4, 0), Encoded(16.f / 255.f, 0.f, 8.f), "bottom edge");
}

// One raised texel: the normals round it lean away from it, including those outside the written texel.
TEST_F(NormalMapTest, ARaisedTexelTiltsItsNeighboursAway) {
    const uint64_t before = bump->GetTexture()->GetVersion();
    bump->WriteTexel(4 * kSize + 4, Grey(255));
    bump->PublishChanges({4, 4, 1, 1});
    // The upload covers the neighbours whose normals moved, not only the written texel.
    EXPECT_EQ(bump->GetTexture()->GetAppliedRectSince(before), (PixelRect{3, 3, 3, 3}));
    EXPECT_EQ(Normal(4, 4), Color32(128, 128, 255, 255));  // the peak itself is level
    EXPECT_LT(Normal(3, 4).r, 128);
    EXPECT_GT(Normal(5, 4).r, 128);
    EXPECT_LT(Normal(4, 3).g, 128);
    EXPECT_GT(Normal(4, 5).g, 128);
    EXPECT_EQ(Normal(3, 4).g, 128);
    EXPECT_EQ(Normal(4, 3).r, 128);
    // Diagonal neighbours lean both ways.
    EXPECT_LT(Normal(3, 3).r, 128);
    EXPECT_LT(Normal(3, 3).g, 128);
    EXPECT_EQ(Normal(1, 1), Color32(128, 128, 255, 255));
    // What brushes paint and counters count are the heights, not the normals.
    EXPECT_EQ(bump->GetPaintPixels()[4 * kSize + 4], Grey(255));
    EXPECT_EQ(bump->GetPaintPixels()[4 * kSize + 3], Color32(0, 0, 0, 255));
}

TEST_F(NormalMapTest, ClearRefillsHeightsAndLevelsEveryNormal) {
    SetHeights([](int x, int y) { return Grey(20 * x + 10 * y); });
    ASSERT_NE(Normal(3, 3), Color32(128, 128, 255, 255));
    bump->Clear(Color(0.5f, 0.5f, 0.5f, 1.f));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(Normal(x, y), Color32(128, 128, 255, 255)) << x << "," << y;
    EXPECT_EQ(bump->GetPaintPixels()[0], Grey(128));
}

// ----- painting where there is nothing to paint -----

class NothingToPaint : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<Mesh> mesh = QuadMesh();
    PaintSphere* sphere = GameObject::Create("brush")->AddComponent<PaintSphere>();

    GameObject* Plain(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        g->AddComponent<MeshCollider>()->SetSharedMesh(mesh.get());
        return g;
    }
};

TEST_F(NothingToPaint, SpherePaintsNothingAndSaysSo) {
    sphere->radius = 0.5f;
    GameObject* bare = Plain("bare");
    EXPECT_EQ(sphere->PaintAt(bare, Vec3(0.5f, 0.5f, 0.f)), 0);
    EXPECT_EQ(sphere->PaintStroke(bare, Vec3(0.f), Vec3(1.f, 1.f, 0.f)), 0);
    EXPECT_EQ(sphere->PaintAt(nullptr, Vec3(0.f)), 0);
    EXPECT_EQ(sphere->PaintAt(RaycastHit{}), 0);  // a hit on no collider
    RaycastHit onBare;
    onBare.collider = bare->GetComponent<MeshCollider>();
    onBare.point = Vec3(0.5f, 0.5f, 0.f);
    EXPECT_EQ(sphere->PaintAt(onBare), 0);

    // A paintable of another group, or one never activated, is not this sphere's to paint.
    GameObject* other = Plain("other");
    auto* p = other->AddComponent<PaintableTexture>();
    p->width = p->height = 16;
    p->group = 7;
    ASSERT_TRUE(p->Activate());
    GameObject* idle = Plain("idle");
    auto* q = idle->AddComponent<PaintableTexture>();
    q->width = q->height = 16;
    q->activateOnStart = false;
    EXPECT_EQ(sphere->PaintAt(other, Vec3(0.5f, 0.5f, 0.f)), 0);
    EXPECT_EQ(sphere->PaintAt(idle, Vec3(0.5f, 0.5f, 0.f)), 0);
    EXPECT_EQ(p->GetModifiedCount(), 0u);
    EXPECT_FALSE(q->IsActivated());

    GameObject* gone = Plain("gone");
    gone->AddComponent<PaintableTexture>()->Activate();
    DestroyImmediate(gone);
    EXPECT_EQ(sphere->PaintAt(gone, Vec3(0.f)), 0);
}

TEST_F(NothingToPaint, PaintableWithoutAMeshPaintsNothing) {
    GameObject* g = GameObject::Create("no mesh");
    auto* p = g->AddComponent<PaintableTexture>();
    p->width = p->height = 16;
    ASSERT_TRUE(p->Activate());
    PaintBrush b;
    b.radius = 10.f;
    DabResult r = p->PaintSphere(Vec3(0.f), b);
    EXPECT_EQ(r.touched, 0);
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(p->PaintStroke(Vec3(0.f), Vec3(1.f), b).changed, 0);
    RaycastHit hit;
    EXPECT_FALSE(p->RaycastSurface(Ray(Vec3(0, 0, -1), Vec3(0, 0, 1)), 10.f, hit));
    EXPECT_EQ(p->GetModifiedCount(), 0u);
}

TEST_F(NothingToPaint, CountersWithoutAPaintableCountNothing) {
    GameObject* g = Plain("counted");
    auto* channels = g->AddComponent<ChannelCounter>();
    auto* changes = g->AddComponent<ChangeCounter>();
    channels->Recount();
    changes->Recount();
    EXPECT_EQ(channels->GetTotal(), 0);
    EXPECT_EQ(channels->GetRatio(0), 0.f);
    EXPECT_EQ(changes->GetTotal(), 0);
    EXPECT_EQ(changes->GetRatio(), 0.f);
}

}  // namespace

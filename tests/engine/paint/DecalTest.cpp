#include "engine/paint/Decal.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// A size x size quad in the XY plane centred on the origin, facing -z (towards a viewer at -z).
std::shared_ptr<Mesh> Plane(float s) {
    auto mesh = std::make_shared<Mesh>("plane");
    float h = s * 0.5f;
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->SetUV0({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return mesh;
}

float Area(const Mesh& m) {
    float area = 0.f;
    const auto& v = m.GetVertices();
    const auto& idx = m.GetIndices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        area += 0.5f * glm::length(glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]));
    }
    return area;
}

class DecalTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<Mesh> planeMesh = Plane(10.f);
    GameObject* wall = nullptr;
    GameObject* projectorObject = nullptr;
    DecalProjector* decal = nullptr;

    void SetUp() override {
        wall = GameObject::Create("wall");
        wall->AddComponent<MeshFilter>()->SetSharedMesh(planeMesh);
        projectorObject = GameObject::Create("sticker");
        projectorObject->GetTransform()->SetPosition(Vec3(1, 2, -1));  // looking along +z at the wall
        decal = projectorObject->AddComponent<DecalProjector>();
        decal->size = Vec3(2, 2, 4);
        decal->pushOff = 0.f;
    }
};

}  // namespace

TEST_F(DecalTest, QuadOnAPlaneGivesTheBoxFootprintWithDecalUvs) {
    auto mesh = decal->Project(wall);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(Area(*mesh), 4.f, 1e-4f);
    Vec2 mn(1e9f), mx(-1e9f);
    for (size_t i = 0; i < mesh->GetVertices().size(); ++i) {
        Vec3 p = mesh->GetVertices()[i];
        Vec2 uv = mesh->GetUV0()[i];
        EXPECT_NEAR(p.z, 1.f, 1e-5f);  // the wall lies 1 unit in front of the projector
        // Decal UV follows the box: (0,0) at its lower left corner.
        EXPECT_NEAR(uv.x, p.x / 2.f + 0.5f, 1e-5f);
        EXPECT_NEAR(uv.y, p.y / 2.f + 0.5f, 1e-5f);
        mn = glm::min(mn, uv);
        mx = glm::max(mx, uv);
    }
    EXPECT_NEAR(mn.x, 0.f, 1e-5f);
    EXPECT_NEAR(mx.y, 1.f, 1e-5f);
    // The projector draws the result.
    EXPECT_EQ(projectorObject->GetComponent<MeshFilter>()->GetSharedMesh(), mesh.get());
}

TEST_F(DecalTest, ClippedAtTheEdgeSkippedBehindAndAway) {
    projectorObject->GetTransform()->SetPosition(Vec3(5, 0, -1));  // half over the wall's right edge
    auto mesh = decal->Project(wall);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(Area(*mesh), 2.f, 1e-4f);
    // Out of depth range.
    projectorObject->GetTransform()->SetPosition(Vec3(0, 0, -3));
    EXPECT_EQ(decal->Project(wall), nullptr);
    // Turned round: the wall faces away from the projector.
    projectorObject->GetTransform()->SetPosition(Vec3(0, 0, 1));
    projectorObject->GetTransform()->SetEulerAngles(Vec3(0, 180, 0));
    EXPECT_EQ(decal->Project(wall), nullptr);
}

TEST_F(DecalTest, ReprojectFollowsTheProjector) {
    ASSERT_NE(decal->Project(wall), nullptr);
    projectorObject->GetTransform()->SetLocalScale(Vec3(2, 1, 1));  // twice as wide
    auto mesh = decal->Reproject();
    ASSERT_NE(mesh, nullptr);
    // In the projector's own (scaled) space the footprint is still 2 x 2; in the world it is 4 x 2.
    EXPECT_NEAR(Area(*mesh), 4.f, 1e-4f);
    GameObject* baked = decal->Bake();
    ASSERT_NE(baked, nullptr);
    EXPECT_TRUE(decal->IsBaked());
    Mesh* copy = baked->GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_NE(copy, nullptr);
    Vec3 world = baked->GetTransform()->TransformPoint(copy->GetVertices()[0]);
    EXPECT_NEAR(world.z, 0.f, 1e-5f);
    decal->Unbake();
    EXPECT_FALSE(decal->IsBaked());
    EXPECT_FALSE(IsAlive(baked));
}

TEST_F(DecalTest, BakeIntoAPaintableTextureAndUnbake) {
    wall->AddComponent<MeshRenderer>();
    auto* paint = wall->AddComponent<PaintableTexture>();
    paint->width = paint->height = 40;  // 4 texels per unit on the 10 x 10 wall
    paint->color = Color(1, 1, 1, 0);
    paint->propertyName = "";
    ASSERT_TRUE(paint->Activate());
    auto* counter = wall->AddComponent<ChannelCounter>();
    auto mat = std::make_shared<Material>();
    mat->SetColor("_Color", Color(1, 0, 0, 1));
    decal->SetDecalMaterial(mat);
    int64_t changed = decal->BakeInto(*paint);
    // The 2 x 2 box covers 8 x 8 texels.
    EXPECT_EQ(changed, 64);
    EXPECT_EQ(counter->GetCountA(), 64);
    EXPECT_EQ(counter->GetCountG(), 40 * 40 - 64);
    decal->Unbake();
    EXPECT_EQ(counter->GetCountA(), 0);
    EXPECT_EQ(paint->GetTexture()->GetPixel32(20, 20), Color32(255, 255, 255, 0));
}

TEST_F(DecalTest, AMaterialWithoutAColourBakesUntinted) {
    wall->AddComponent<MeshRenderer>();
    auto* paint = wall->AddComponent<PaintableTexture>();
    paint->width = paint->height = 40;
    paint->color = Color(0, 0, 0, 0);
    paint->propertyName = "";
    ASSERT_TRUE(paint->Activate());
    decal->SetDecalMaterial(std::make_shared<Material>());
    ASSERT_EQ(decal->BakeInto(*paint), 64);
    int painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (const Color32 c = paint->GetTexture()->GetPixel32(x, y); c.a > 0) {
                ++painted;
                EXPECT_EQ(c, Color32(255, 255, 255, 255)) << x << "," << y;
            }
    EXPECT_EQ(painted, 64);
}

TEST_F(DecalTest, FadeOverTimeAndCancel) {
    auto mat = std::make_shared<Material>();
    mat->SetColor("_Color", Color(1, 1, 1, 0.8f));
    decal->SetDecalMaterial(mat);
    decal->StartFade(1.f);
    world.RunFor(0.5f, 0.05f);
    EXPECT_TRUE(decal->IsFading());
    EXPECT_NEAR(decal->GetFade(), 0.5f, 0.06f);
    EXPECT_NEAR(decal->GetDecalMaterial()->GetColor("_Color").a, 0.8f * decal->GetFade(), 1e-5f);
    EXPECT_NEAR(mat->GetColor("_Color").a, 0.8f, 1e-6f);  // the shared material is untouched
    world.RunFor(1.f, 0.05f);
    EXPECT_FALSE(decal->IsFading());
    EXPECT_EQ(decal->GetFade(), 0.f);
    decal->CancelFade();
    EXPECT_EQ(decal->GetFade(), 1.f);
    decal->SetFade(0.25f);
    EXPECT_NEAR(decal->GetDecalMaterial()->GetColor("_Color").a, 0.2f, 1e-5f);
}

TEST_F(DecalTest, ProjectAtInstantiatesUnderTheReceiver) {
    GameObject* templ = GameObject::Create("template");
    auto* tp = templ->AddComponent<DecalProjector>();
    tp->size = Vec3(1, 1, 2);
    templ->SetActive(false);
    DecalProjector* placed = DecalProjector::ProjectAt(templ, wall, Vec3(0, 0, -0.5f), Vec3(0, 0, 0));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform()->GetParent(), wall->GetTransform());
    ASSERT_NE(placed->GetProjectedMesh(), nullptr);
    EXPECT_NEAR(Area(*placed->GetProjectedMesh()), 1.f, 1e-4f);
    GameObject* plain = GameObject::Create("plain");
    EXPECT_EQ(DecalProjector::ProjectAt(plain, wall, Vec3(0.f), Vec3(0.f)), nullptr);
}

// The bake lands under the projector's box, and the texture publishes exactly the rectangle it touched,
// both for the bake and for its undoing.
TEST_F(DecalTest, BakeLandsUnderTheBoxAndPublishesItsRectangle) {
    wall->AddComponent<MeshRenderer>();
    auto* paint = wall->AddComponent<PaintableTexture>();
    paint->width = paint->height = 40;  // texel x = (wall x + 5) * 4
    paint->color = Color(0, 0, 0, 0);
    paint->propertyName = "";
    ASSERT_TRUE(paint->Activate());
    Texture2D* tex = paint->GetTexture();
    // No material at all: plain white.
    uint64_t version = tex->GetVersion();
    ASSERT_EQ(decal->BakeInto(*paint), 64);
    // The box spans x 0..2 and y 1..3 on the wall: texels 20..27 by 24..31.
    EXPECT_EQ(tex->GetAppliedRectSince(version), (PixelRect{20, 24, 8, 8}));
    EXPECT_EQ(tex->GetPixel32(23, 27), Color32(255, 255, 255, 255));
    for (auto [x, y] : {std::pair{19, 27}, std::pair{28, 27}, std::pair{23, 23}, std::pair{23, 32}})
        EXPECT_EQ(tex->GetPixel32(x, y).a, 0) << x << "," << y;
    version = tex->GetVersion();
    decal->Unbake();
    EXPECT_EQ(tex->GetAppliedRectSince(version), (PixelRect{20, 24, 8, 8}));
    EXPECT_EQ(tex->GetPixel32(23, 27), Color32(0, 0, 0, 0));
}

TEST_F(DecalTest, FadingFromNothingDoesNotStart) {
    auto mat = std::make_shared<Material>();
    decal->SetDecalMaterial(mat);
    decal->SetFade(0.f);
    decal->StartFade(1.f);
    EXPECT_FALSE(decal->IsFading());
    decal->SetFade(0.5f);
    decal->StartFade(0.f);  // no time: gone at once
    EXPECT_FALSE(decal->IsFading());
    EXPECT_EQ(decal->GetFade(), 0.f);
}

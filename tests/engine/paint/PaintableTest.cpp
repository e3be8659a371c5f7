/*
 * Runs paintable textures on objects in a live world, from activation through dabs, strokes and
 * pointer input to the counters and events that follow. The fixture puts a unit sphere at (0, 0,
 * 5) and activates a 64 by 64 texture on it, so a ray from the origin along +z meets the surface
 * near z = 4. A dab's returned counts and rectangle are then compared with what the counters, the
 * modified event and the texture report.
 */
#include "engine/paint/Paintable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/engine/paint/PaintFixtures.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> ToMesh(const painttest::TestMesh& t) {
    auto mesh = std::make_shared<Mesh>("paint fixture");
    mesh->SetVertices(t.positions);
    mesh->SetUV0(t.uvs);
    std::vector<int> tris(t.indices.begin(), t.indices.end());
    mesh->SetTriangles(tris);
    return mesh;
}

class PaintableTest : public ::testing::Test {
protected:
    // Declared first, so it exists before SetUp creates objects and is destroyed after the other
    // members. head and paint are plain pointers that the fixture does not delete.
    World world;
    std::shared_ptr<Mesh> mesh = ToMesh(painttest::Sphere(12, 24));
    GameObject* head = nullptr;
    PaintableTexture* paint = nullptr;

    void SetUp() override {
        head = GameObject::Create("head");
        head->GetTransform()->SetPosition(Vec3(0, 0, 5));
        head->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        head->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        head->AddComponent<MeshCollider>()->SetSharedMesh(mesh.get());
        paint = head->AddComponent<PaintableTexture>();
        // Size, colour and property name are set before Activate, which creates the texture from
        // them. Transparent black starts every channel count at zero.
        paint->width = paint->height = 64;
        paint->color = Color(0, 0, 0, 0);
        paint->propertyName = "_Paint";
        ASSERT_TRUE(paint->Activate());
    }
};

}  // namespace

TEST_F(PaintableTest, ActivatePutsTheTextureOnTheMaterial) {
    ASSERT_NE(paint->GetTexture(), nullptr);
    EXPECT_EQ(paint->GetTexture()->GetWidth(), 64);
    Material* m = head->GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_EQ(m->GetTexture("_Paint"), paint->GetTexture());
    EXPECT_EQ(paint->GetTexture()->GetPixel32(10, 10), Color32(0, 0, 0, 0));
}

TEST_F(PaintableTest, PaintAtARaycastHitCountsAndRaisesModified) {
    // Neither counter is told what to watch; both find the paintable on their own object.
    auto* counter = head->AddComponent<ChannelCounter>();
    auto* change = head->AddComponent<ChangeCounter>();
    int modified = 0;
    paint->OnModified.Add([&] { ++modified; });
    EXPECT_EQ(counter->GetCountR(), 0);
    EXPECT_EQ(change->GetRatio(), 0.f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), hit));
    PaintBrush red;
    red.color = Color(1, 0, 0, 1);
    red.radius = 0.4f;
    DabResult r = paint->PaintAt(hit, red);
    EXPECT_GT(r.changed, 0);
    EXPECT_EQ(modified, 1);
    // The texture began at zero, so each texel the dab changed must be newly counted in red, in
    // alpha and as a change.
    EXPECT_EQ(counter->GetCountR(), r.changed);
    EXPECT_EQ(counter->GetCountA(), r.changed);
    EXPECT_EQ(change->GetCount(), r.changed);
    EXPECT_NEAR(change->GetRatio(), static_cast<float>(r.changed) / (64 * 64), 1e-6f);
    // The dirty rectangle was applied to the texture.
    PixelRect applied = paint->GetTexture()->GetAppliedRectSince(paint->GetTexture()->GetVersion() - 1);
    // Asking from one version back gives the last upload alone.
    EXPECT_EQ(applied, r.dirty);

    // Erasing the same spot brings the counts back down.
    PaintBrush erase;
    erase.blendMode = PaintBlendMode::Subtractive;
    erase.color = Color(1, 1, 1, 1);
    // Wider than the red dab's 0.4, so the eraser covers its whole rim and the counts can return
    // to exactly zero.
    erase.radius = 0.5f;
    paint->PaintAt(hit, erase);
    EXPECT_EQ(counter->GetCountR(), 0);
    EXPECT_EQ(change->GetCount(), 0);
    EXPECT_EQ(modified, 2);
    // A dab that changes nothing raises nothing.
    paint->PaintAt(hit, erase);
    EXPECT_EQ(modified, 2);

    paint->PaintAt(hit, red);
    paint->Clear();
    EXPECT_EQ(counter->GetCountR(), 0);
    // Two more than before: the repaint raised one and Clear the other.
    EXPECT_EQ(modified, 4);
}

TEST_F(PaintableTest, SpheresPaintOnlyTheirGroupAndFollowTheObject) {
    auto* glitter = head->AddComponent<PaintableTexture>();
    glitter->width = glitter->height = 32;
    glitter->group = 20;
    glitter->propertyName = "";
    glitter->color = Color(0, 0, 0, 1);
    ASSERT_TRUE(glitter->Activate());
    GameObject* brushObject = GameObject::Create("brush");
    auto* sphere = brushObject->AddComponent<PaintSphere>();
    sphere->group = 20;
    sphere->radius = 0.3f;
    sphere->color = Color(1, 1, 1, 1);
    EXPECT_GT(sphere->PaintAt(head, Vec3(0, 0, 4)), 0);
    // The fixture's own texture covers the same surface but kept its default group, so the sphere
    // must have passed it over.
    EXPECT_EQ(paint->GetModifiedCount(), 0u);
    EXPECT_GT(glitter->GetModifiedCount(), 0u);
    // After the object moves, the same world point is off the surface.
    head->GetTransform()->SetPosition(Vec3(10, 0, 5));
    EXPECT_EQ(sphere->PaintAt(head, Vec3(0, 0, 4)), 0);
    // With the centre now at (10, 0, 5), this point is the top of the unit sphere.
    EXPECT_GT(sphere->PaintAt(head, Vec3(10, 1, 5)), 0);
    EXPECT_EQ(PaintableTexture::FindOn(head, 20), glitter);
    EXPECT_EQ(PaintableTexture::FindOn(head, 3), nullptr);
}

TEST_F(PaintableTest, DeformedMeshIsPaintedWhereItNowIs) {
    // Push the whole mesh out to radius 2: the map follows without a new bake.
    auto verts = mesh->EditVertices();
    // Vertices scale about the mesh's own origin, which brings the near side from z = 4 to z = 3.
    // Nothing else is called to announce the edit, so the next dab has to notice it.
    for (Vec3& v : verts)
        v *= 2.f;
    PaintBrush b;
    b.radius = 0.2f;
    EXPECT_EQ(paint->PaintSphere(Vec3(0, 0, 4), b).touched, 0);
    EXPECT_GT(paint->PaintSphere(Vec3(0, 0, 3), b).touched, 0);
}

TEST_F(PaintableTest, SurfaceRaycastWithoutACollider) {
    RaycastHit hit;
    ASSERT_TRUE(paint->RaycastSurface(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), 100.f, hit));
    EXPECT_NEAR(hit.point.z, 4.f, 0.05f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(paint->RaycastSurface(Ray(Vec3(5, 0, 0), Vec3(0, 0, 1)), 100.f, hit));
}

TEST_F(PaintableTest, StrokesJoinTwoPoints) {
    auto* counter = head->AddComponent<ChannelCounter>();
    PaintBrush b;
    b.radius = 0.15f;
    b.color = Color(1, 0, 0, 1);
    // At x = 0.5 either way the surface is at z = 5 - sqrt(0.75), about 4.13, and in the middle it
    // is at 4. A line at z = 4.1 therefore stays within the radius of 0.15 all along.
    DabResult single = paint->PaintSphere(Vec3(-0.5f, 0, 4.1f), b);
    paint->Clear();
    DabResult stroke = paint->PaintStroke(Vec3(-0.5f, 0, 4.1f), Vec3(0.5f, 0, 4.1f), b);
    // Dabs at the two ends alone would change about twice the single amount; more than that means
    // the stretch between them was painted too.
    EXPECT_GT(stroke.changed, 2 * single.changed);
    EXPECT_EQ(counter->GetCountR(), stroke.changed);
}

TEST(PaintableErrors, BadSizeIsRefused) {
    World world;
    GameObject* go = GameObject::Create("x");
    auto* p = go->AddComponent<PaintableTexture>();
    p->width = 0;
    EXPECT_FALSE(p->Activate());
    // A refused activation leaves the component callable, and it touches nothing.
    EXPECT_EQ(p->PaintSphere(Vec3(0.f), PaintBrush{}).touched, 0);
    // No mesh: activates (the texture exists) but paints nothing.
    p->width = 16;
    // The refusal is not final: with a valid size the same component can be activated.
    p->height = 16;
    EXPECT_TRUE(p->Activate());
    EXPECT_EQ(p->PaintSphere(Vec3(0.f), PaintBrush{}).touched, 0);
}

TEST_F(PaintableTest, HitOnOwnMeshIsPlacedByTriangleAndBarycentric) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), hit));
    ASSERT_GE(hit.triangleIndex, 0);
    PaintBrush b;
    b.radius = 0.2f;
    b.color = Color(1, 0, 0, 1);
    // The point is ignored for a hit on the painted mesh: triangle and weights say where.
    RaycastHit moved = hit;
    // Far from the surface, so a changed texel proves the point was not used. The same point must
    // then find nothing once the triangle is removed.
    moved.point = Vec3(100, 100, 100);
    DabResult r = paint->PaintAt(moved, b);
    EXPECT_GT(r.changed, 0);
    // Without a triangle the point is used.
    moved.triangleIndex = -1;
    EXPECT_EQ(paint->PaintAt(moved, b).touched, 0);
}

TEST_F(PaintableTest, ScreenPainterPaintsWhileThePointerIsHeld) {
    // Pointer positions are in pixels, so (400, 300) is the middle of this screen, where the
    // camera at its default placement faces the sphere.
    Screen::SetSize(800, 600);
    GameObject* camObject = GameObject::Create("camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    GameObject* brush = GameObject::Create("brush");
    auto* sphere = brush->AddComponent<PaintSphere>();
    sphere->radius = 0.2f;
    sphere->color = Color(1, 0, 0, 1);
    auto* painter = brush->AddComponent<HitScreenPainter>();
    auto* counter = head->AddComponent<ChannelCounter>();

    // A step with no press shows that the painter does not paint by merely being there. Pointer
    // calls only queue input, so each needs a step before its effect can be read.
    world.Step(1.f / 60.f);
    EXPECT_EQ(counter->GetCountR(), 0);
    world.GetInputFeed().PointerDown({400, 300});
    world.Step(1.f / 60.f);
    int64_t afterPress = counter->GetCountR();
    EXPECT_GT(afterPress, 0);
    // Held still: nothing more unless forced.
    world.Step(1.f / 60.f);
    EXPECT_EQ(counter->GetCountR(), afterPress);
    world.GetInputFeed().PointerMove({480, 300});
    world.Step(1.f / 60.f);
    int64_t afterDrag = counter->GetCountR();
    EXPECT_GT(afterDrag, afterPress);
    // The release gets a step of its own, which ends the drag. The next press is at a place not
    // painted yet, so the count would rise if the disabled painter still ran.
    world.GetInputFeed().PointerUp({480, 300});
    world.Step(1.f / 60.f);
    world.GetInputFeed().PointerDown({320, 300});
    painter->SetEnabled(false);
    world.Step(1.f / 60.f);
    EXPECT_EQ(counter->GetCountR(), afterDrag);
}

TEST_F(PaintableTest, NormalMapConversionPaintsHeights) {
    auto* bump = head->AddComponent<PaintableTexture>();
    bump->width = bump->height = 64;
    bump->group = 10;
    bump->propertyName = "_BumpMap";
    bump->normalMapConversion = true;
    bump->color = Color(0, 0, 0, 1);
    ASSERT_TRUE(bump->Activate());
    // Flat heights: every normal points straight out (0.5, 0.5, 1).
    EXPECT_EQ(bump->GetTexture()->GetPixel32(30, 30), Color32(128, 128, 255, 255));
    auto* counter = head->AddComponent<ChannelCounter>();
    counter->paintable = bump;
    // The counter was already enabled when its paintable was assigned, so it is switched off and
    // on by hand to attach to the new one.
    counter->OnDisable();
    counter->OnEnable();
    PaintBrush raise;
    raise.color = Color(1, 1, 1, 1);
    raise.radius = 0.3f;
    // Without a hard core the height falls off towards the rim, which gives the slopes that tilt
    // the normals. It also leaves rim texels too low for the counter's limit, so fewer may be
    // counted than changed.
    raise.hardness = 0.f;
    DabResult r = bump->PaintSphere(Vec3(0, 0, 4), raise);
    ASSERT_GT(r.changed, 0);
    // Counters follow the heights, not the normals.
    EXPECT_GT(counter->GetCountR(), 0);
    EXPECT_LE(counter->GetCountR(), r.changed);
    // Round the bump the normals tilt; the texture changed only near the dab.
    int tilted = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Color32 c = bump->GetTexture()->GetPixel32(x, y);
            if (c.r != 128 || c.g != 128) {
                ++tilted;
                // A normal depends on the heights beside it, so tilting may spread one column past
                // the dab on each side: with x = 10 and width 5, columns 9 to 15 are allowed.
                EXPECT_GE(x, r.dirty.x - 1);
                EXPECT_LE(x, r.dirty.x + r.dirty.width);
            }
        }
    }
    EXPECT_GT(tilted, 0);
}

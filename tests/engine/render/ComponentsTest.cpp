/*
 * Runs render components through a live world and checks what they hand to the renderer and what
 * reaches the pixels. Tests build objects in the fixture's world, and those that draw create a
 * display first, call world.Step once and then read the null device's draw log or some pixels. The
 * null device serves checks of culling, order and clearing, while the headless display serves real
 * shading and skips where there is no EGL. Other tests call the components directly to pin down
 * who shares or owns meshes and materials, and how the global lists of lights and renderers
 * change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// The helpers return plain pointers that the tests never delete. Objects are made only once the
// world member has been constructed.
class SceneTest : public ::testing::Test {
protected:
    World world;

    // The tag makes the new camera a candidate for Camera::Main(), so a test with several cameras
    // removes it from the others. The opaque black background gives the pixel checks a known clear
    // colour.
    GameObject* MakeCamera(Vec3 pos) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(pos);
        auto* c = go->AddComponent<Camera>();
        c->SetBackgroundColor(Color(0, 0, 0, 1));
        return go;
    }
    // The sphere has radius 1 and stands at the origin until a test moves it. The material is
    // shared and not copied here, so the caller can recognise a draw by its material pointer.
    MeshRenderer* MakeSphere(std::shared_ptr<Material> mat) {
        GameObject* go = GameObject::Create("Sphere");
        go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::UVSphere(1.f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(mat));
        return r;
    }
};

}  // namespace

TEST_F(SceneTest, MeshFilterCopiesOnFirstOwnAccessOnly) {
    auto shared = Primitives::Cube();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* fa = a->AddComponent<MeshFilter>();
    auto* fb = b->AddComponent<MeshFilter>();
    fa->SetSharedMesh(shared);
    fb->SetSharedMesh(shared);
    EXPECT_EQ(fa->GetSharedMesh(), shared.get());
    // GetMesh is the call that makes the copy. From then on GetSharedMesh on the same filter
    // returns that copy too, while the other filter keeps the original.
    Mesh* own = fa->GetMesh();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->GetName(), "Cube Instance");
    EXPECT_EQ(fa->GetMesh(), own);  // made once
    EXPECT_EQ(fa->GetSharedMesh(), own);
    // Writing a vertex through the copy must leave the shared mesh as it was, or an edit on one
    // object would change the others that use the mesh.
    own->EditVertices(0, 1)[0] = Vec3(9);
    EXPECT_NE(shared->GetVertices()[0], Vec3(9));
    EXPECT_EQ(fb->GetSharedMesh(), shared.get());
    // A borrowed mesh reads null once its owner destroys it.
    {
        Mesh borrowed("temp");
        // This overload takes a raw pointer and no ownership. Once the block ends the mesh is
        // gone, and the filter has to notice that rather than return the old address.
        fb->SetSharedMesh(&borrowed);
        EXPECT_EQ(fb->GetSharedMesh(), &borrowed);
    }
    EXPECT_EQ(fb->GetSharedMesh(), nullptr);
}

TEST_F(SceneTest, RendererInstanceMaterialsAreCopiedOncePerSlot) {
    auto mat = std::make_shared<Material>("Standard");
    mat->SetName("clay");
    auto glow = std::make_shared<Material>("Standard");
    MeshRenderer* r1 = MakeSphere(mat);
    MeshRenderer* r2 = MakeSphere(mat);
    r1->SetSharedMaterials({mat, glow});
    // GetMaterial copies slot 0 only, so slot 1 still holds the shared glow material until
    // GetMaterials asks for the whole set. That later call keeps the copy already made for slot 0,
    // so pointers and colours set earlier stay valid.
    Material* inst = r1->GetMaterial();
    EXPECT_NE(inst, mat.get());
    EXPECT_EQ(inst->GetName(), "clay (Instance)");
    EXPECT_EQ(r1->GetMaterial(), inst);
    inst->SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_EQ(mat->GetColor("_Color"), Color(1, 1, 1, 1));
    EXPECT_EQ(r2->GetSharedMaterial(), mat.get());
    EXPECT_FALSE(r1->HasInstanceMaterial(1));
    auto all = r1->GetMaterials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], inst);
    EXPECT_NE(all[1], glow.get());
    EXPECT_TRUE(r1->HasInstanceMaterial(1));
}

TEST_F(SceneTest, BoundsFollowTheTransform) {
    MeshRenderer* r = MakeSphere(std::make_shared<Material>());
    r->GetTransform()->SetPosition(Vec3(3, 0, 0));
    r->GetTransform()->SetLocalScale(Vec3(2));
    // A sphere of radius 1 is 2 across, and the scale of 2 makes that 4. The centre moves with the
    // position and is not scaled by it.
    const Bounds b = r->GetBounds();
    EXPECT_NEAR(b.center.x, 3.f, 1e-4);
    EXPECT_NEAR(b.Size().y, 4.f, 1e-3);
}

TEST_F(SceneTest, RenderSystemDrawsVisibleRenderersThroughTheDevice) {
    auto display = Display::CreateNull(64, 64);
    auto* dev = static_cast<NullDevice*>(&display->GetDevice());
    // Recording has to be on before the step, since the log is read afterwards.
    dev->RecordDraws(true);
    MakeCamera(Vec3(0, 0, -5));
    MeshRenderer* shown = MakeSphere(std::make_shared<Material>());
    MeshRenderer* hidden = MakeSphere(std::make_shared<Material>());
    hidden->GetGameObject()->SetLayer(5);
    // The mask has one bit per layer. Clearing bit 5 hides the object on layer 5 from this camera
    // and leaves the other layers visible.
    Camera::Main()->SetCullingMask(~(1u << 5));
    MeshRenderer* off = MakeSphere(std::make_shared<Material>());
    off->SetEnabled(false);
    auto transparent = std::make_shared<Material>("Sprites/Default");
    MeshRenderer* glass = MakeSphere(transparent);
    MeshRenderer* behind = MakeSphere(std::make_shared<Material>());
    behind->GetTransform()->SetPosition(Vec3(0, 0, -20));  // behind the camera: culled
    world.Step(1.f / 60);
    // Five renderers exist, but one is on a masked layer, one is disabled and one is behind the
    // camera, which leaves two draws. Each sphere has its own material, so the pointer tells which
    // one was drawn.
    ASSERT_EQ(dev->GetDrawLog().size(), 2u);
    EXPECT_EQ(dev->GetDrawLog()[0].material, shown->GetSharedMaterial());  // opaque first
    EXPECT_EQ(dev->GetDrawLog()[1].material, glass->GetSharedMaterial());
    // The camera's clear colour reached the back buffer.
    std::vector<Color32> px;
    ASSERT_TRUE(dev->ReadPixels(nullptr, {0, 0, 1, 1}, px));
    EXPECT_EQ(px[0], Color32(0, 0, 0, 255));
}

TEST_F(SceneTest, CamerasDrawInDepthOrderIntoTheirTargets) {
    auto display = Display::CreateNull(32, 32);
    auto* dev = static_cast<NullDevice*>(&display->GetDevice());
    GameObject* front = MakeCamera(Vec3(0));
    // The two cameras that share the back buffer differ in what they clear. This one clears depth
    // only, so the blue background of the other must still be there after both have drawn.
    front->GetComponent<Camera>()->SetDepth(1);
    front->GetComponent<Camera>()->SetClearFlags(CameraClearFlags::Depth);
    GameObject* back = MakeCamera(Vec3(0));
    back->SetTag("Untagged");
    auto rt = std::make_shared<RenderTexture>(8, 8);
    GameObject* off = MakeCamera(Vec3(0));
    off->SetTag("Untagged");
    // With a target set, the green clear must land in the 8 x 8 texture and not in the back
    // buffer, so the two reads below expect different colours.
    off->GetComponent<Camera>()->SetTargetTexture(rt);
    off->GetComponent<Camera>()->SetBackgroundColor(Color(0, 1, 0, 1));
    back->GetComponent<Camera>()->SetBackgroundColor(Color(0, 0, 1, 1));
    world.Step(1.f / 60);
    std::vector<Color32> px;
    ASSERT_TRUE(dev->ReadPixels(nullptr, {5, 5, 1, 1}, px));
    EXPECT_EQ(px[0], Color32(0, 0, 255, 255));  // the depth-only front camera kept the colour
    ASSERT_TRUE(dev->ReadPixels(rt.get(), {1, 1, 1, 1}, px));
    EXPECT_EQ(px[0], Color32(0, 255, 0, 255));
}

TEST_F(SceneTest, LineRendererBuildsAStripOfTheRightWidth) {
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    line->SetWidths(0.2f, 0.6f);
    line->SetSortingLayerName("GamePlay");
    line->SetSortingOrder(501);
    // The width runs linearly from start to end: halfway between 0.2 and 0.6 is 0.4.
    EXPECT_NEAR(line->WidthAt(0.5f), 0.4f, 1e-5);
    const Mesh* m = line->BuildMesh(Vec3(1, 0, -10));
    ASSERT_NE(m, nullptr);
    // Each point gives a pair of vertices, one on either side of the line, so three points give 6.
    // Two segments of two triangles need 12 indices, and the distance within a pair is the width
    // at that point.
    ASSERT_EQ(m->GetVertexCount(), 6);
    EXPECT_NEAR(glm::length(m->GetVertices()[0] - m->GetVertices()[1]), 0.2f, 1e-5);
    EXPECT_NEAR(glm::length(m->GetVertices()[4] - m->GetVertices()[5]), 0.6f, 1e-5);
    EXPECT_EQ(m->GetTriangles().size(), 12u);
    line->SetLoop(true);
    // Closing the loop adds one more pair to get back to the start, so 6 becomes 8. A single point
    // has no segment to draw and gives null instead of an empty mesh.
    EXPECT_EQ(line->BuildMesh(Vec3(1, 0, -10))->GetVertexCount(), 8);
    line->SetPositionCount(1);
    EXPECT_EQ(line->BuildMesh(Vec3(0)), nullptr);
    EXPECT_EQ(line->GetSortingOrder(), 501);
}

TEST_F(SceneTest, SpriteQuadMatchesSizeAndPivot) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 200, 100), Vec2(0, 0), 100.f);
    GameObject* go = GameObject::Create("Sprite");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    const Mesh* m = sr->GetDrawMesh();
    ASSERT_NE(m, nullptr);
    // At 100 pixels per unit, 200 x 100 pixels become 2 x 1 units. A pivot of (0, 0) puts the
    // lower left corner on the object's origin.
    EXPECT_EQ(m->GetBounds().Min(), Vec3(0, 0, 0));
    EXPECT_EQ(m->GetBounds().Max(), Vec3(2, 1, 0));
    EXPECT_EQ(sr->GetDrawMaterial()->GetMainTexture(), tex.get());
    sr->SetColor(Color(1, 0, 0, 0.5f));
    // The tint travels in the vertex colours, so a colour change must show in the mesh on the next
    // GetDrawMesh.
    EXPECT_EQ(sr->GetDrawMesh()->GetColors()[0], Color(1, 0, 0, 0.5f));
}

TEST_F(SceneTest, HeadlessLitSphereSceneScreenshot) {
    auto display = Display::CreateHeadless(96, 96);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    MakeCamera(Vec3(0, 0, -4));
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->SetIntensity(1.2f);
    // The light travels right, down and away from the camera, so it comes from the upper left on
    // the camera's side.
    sun->GetTransform()->SetForward(glm::normalize(Vec3(0.4f, -0.6f, 1.f)));
    auto mat = std::make_shared<Material>("Standard");
    mat->SetColor("_Color", Color(0.2f, 0.6f, 0.9f, 1));
    MakeSphere(mat);
    world.Step(1.f / 60);
    const std::string path = ::testing::TempDir() + "render_sphere.png";
    ASSERT_TRUE(display->SaveScreenshot(path));
    auto bytes = File::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    // The 1 x 1 size is only a start: LoadImage takes on the size of the picture, which the reads
    // at (48, 48) and beyond depend on.
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(*bytes));
    // The centre of the picture must hit the sphere, and the corner at (2, 2) must miss it. Blue
    // is the strongest channel of the material's colour, so it leaves the widest margin for a
    // brightness check.
    const Color32 mid = shot.GetPixel32(48, 48);
    EXPECT_GT(mid.b, 40);
    EXPECT_NE(mid, Color32(0, 0, 0, 255));
    EXPECT_EQ(shot.GetPixel32(2, 2), Color32(0, 0, 0, 255));
    // Lit from the upper left: the top-left of the sphere is brighter than the bottom-right.
    const Color32 lit = shot.GetPixel32(40, 58), dark = shot.GetPixel32(58, 38);
    EXPECT_GT(lit.b, dark.b);
}

TEST_F(SceneTest, ComponentsAreReflectedForScenesAndCopies) {
    GameObject* go = GameObject::Create("Reflected");
    // Adding by name returns the base type, so the cast also proves that the name created a
    // Camera. Fields are then set by name too, with the double narrowed to float and the enum
    // given as a word.
    auto* cam = dynamic_cast<Camera*>(go->AddComponent("Camera"));
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(Reflection::SetField(cam, "fieldOfView", 42.5));
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 42.5f);
    ASSERT_TRUE(Reflection::SetField(cam, "clearFlags", "Depth"));
    EXPECT_EQ(cam->GetClearFlags(), CameraClearFlags::Depth);

    auto mesh = Primitives::Cube();
    auto mat = std::make_shared<Material>();
    MeshRenderer* r = MakeSphere(mat);
    r->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    r->SetSortingOrder(7);
    // Instantiate copies the references: both objects end up with the same mesh and the same
    // shared material, and the plain values are carried over.
    GameObject* copy = Instantiate(r->GetGameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->GetSharedMesh(), mesh.get());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->GetSharedMaterial(), mat.get());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->GetSortingOrder(), 7);
    // The copy's own material is made from the shared one, not from the original's.
    EXPECT_NE(copy->GetComponent<MeshRenderer>()->GetMaterial(), mat.get());
    EXPECT_EQ(r->GetSharedMaterial(), mat.get());
}

TEST_F(SceneTest, CameraIntoRenderTextureReadsBackOnTheGpu) {
    auto display = Display::CreateHeadless(16, 16);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    GameObject* camGo = MakeCamera(Vec3(0, 0, -4));
    auto rt = std::make_shared<RenderTexture>(40, 20, 24);
    camGo->GetComponent<Camera>()->SetTargetTexture(rt);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    // An unlit material makes the expected green exact, whatever the light does.
    auto mat = std::make_shared<Material>("Unlit/Color");
    mat->SetColor("_Color", Color(0, 1, 0, 1));
    MakeSphere(mat);
    world.Step(1.f / 60);
    // Texture2D::ReadPixels reads from the active render texture, so rt has to be made active
    // first. Setting it back to null afterwards ends that redirection.
    RenderTexture::SetActive(rt.get());
    Texture2D tex(40, 20);
    ASSERT_TRUE(tex.ReadPixels({0, 0, 40, 20}, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(tex.GetPixel32(20, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(tex.GetPixel32(1, 1), Color32(0, 0, 0, 255));
    // The back buffer was not drawn into by that camera.
    auto screen = display->ReadPixels();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->GetPixel32(8, 8), Color32(0, 255, 0, 255));
}

// A sprite cut from an atlas: its bounds follow the pivot, its quad samples only its own rectangle, and
// flipping or swapping the sprite rebuilds the quad.
TEST_F(SceneTest, AtlasSpriteQuadPivotUvsAndFlips) {
    auto atlas = std::make_shared<Texture2D>(256, 128);
    // The rect is 64 x 32 pixels at 32 per unit, so 2 x 1 units. The pivot lies a quarter of the
    // way across, which leaves 0.5 to its left and 1.5 to its right, with the centre at x 0.5.
    auto sprite = Sprite::Create(atlas, Rect(64, 32, 64, 32), Vec2(0.25f, 0.5f), 32.f);
    EXPECT_EQ(sprite->GetBounds().center, Vec3(0.5f, 0, 0));
    EXPECT_EQ(sprite->GetBounds().Size(), Vec3(2, 1, 0));
    auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    const Mesh* m = sr->GetDrawMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetBounds().Min(), Vec3(-0.5f, -0.5f, 0));
    EXPECT_EQ(m->GetBounds().Max(), Vec3(1.5f, 0.5f, 0));
    for (const Vec3& n : m->GetNormals())
        EXPECT_EQ(n, Vec3(0, 0, -1));  // towards the default camera
    // The first and third vertices are opposite corners, so two texture coordinates are enough to
    // show both flips. Unflipped they run from 64/256 = 0.25 to 128/256 = 0.5 across, and from
    // 32/128 = 0.25 to 64/128 = 0.5 up.
    struct Case {
        bool flipX, flipY;
        Vec2 firstUv, thirdUv;
    };
    for (Case c :
         {Case{false, false, {0.25f, 0.25f}, {0.5f, 0.5f}}, Case{true, false, {0.5f, 0.25f}, {0.25f, 0.5f}},
          Case{true, true, {0.5f, 0.5f}, {0.25f, 0.25f}}, Case{false, true, {0.25f, 0.5f}, {0.5f, 0.25f}}}) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        // From one case to the next only one flag changes, so either flag alone has to trigger the
        // rebuild.
        sr->SetFlipX(c.flipX);
        sr->SetFlipY(c.flipY);
        const Mesh* q = sr->GetDrawMesh();
        EXPECT_EQ(q->GetUV0()[0], c.firstUv);
        EXPECT_EQ(q->GetUV0()[2], c.thirdUv);
    }
    auto wide = Sprite::Create(atlas, Rect(0, 0, 128, 32), Vec2(0.5f, 0.5f), 32.f);
    sr->SetSprite(wide);
    EXPECT_EQ(sr->GetDrawMesh()->GetBounds().Size(), Vec3(4, 1, 0));
}

// The renderer finds lights through their list: disabled, re-enabled and destroyed lights must keep it
// true, and a light hands over its colour scaled by its intensity from where it stands.
TEST_F(SceneTest, LightListFollowsEnablingAndDestruction) {
    // Counting, instead of just searching, also catches a light that is listed twice after being
    // enabled again.
    auto listed = [](const Light* l) { return std::count(Light::All().begin(), Light::All().end(), l); };
    GameObject* go = GameObject::Create("Lamp");
    auto* lamp = go->AddComponent<Light>();
    EXPECT_EQ(listed(lamp), 1);
    lamp->SetEnabled(false);
    EXPECT_EQ(listed(lamp), 0);
    lamp->SetEnabled(true);
    EXPECT_EQ(listed(lamp), 1);

    lamp->SetColor(Color(1, 0.5f, 0.25f, 1));
    lamp->SetIntensity(2.f);
    go->GetTransform()->SetPosition(Vec3(1, 2, 3));
    // Colour times intensity gives (2, 1, 0.5), with no clamp at 1, and alpha is dropped. The
    // unrotated object shines along +Z.
    const LightData d = lamp->ToLightData();
    EXPECT_EQ(d.color, Vec3(2, 1, 0.5f));
    EXPECT_EQ(d.position, Vec3(1, 2, 3));
    EXPECT_EQ(d.direction, Vec3(0, 0, 1));

    {
        auto* gone = GameObject::Create("Gone")->AddComponent<Light>();
        const size_t before = Light::All().size();
        // Destroying the object must take its light off the list at once, without waiting for a
        // step. The pointer gone must not be used after this, so the check compares list sizes,
        // and the lamp's own entry is counted again at the end.
        DestroyImmediate(gone->GetGameObject());
        EXPECT_EQ(Light::All().size(), before - 1);
    }
    EXPECT_EQ(listed(lamp), 1);
}

// Renderers: the draw list through re-enabling, material slots past the end, an owner given without a
// raw pointer, and bounds with no mesh to measure.
TEST_F(SceneTest, RendererSlotsListAndMeshlessBounds) {
    GameObject* go = GameObject::Create("Pot");
    go->GetTransform()->SetPosition(Vec3(4, 5, 6));
    auto* r = go->AddComponent<MeshRenderer>();
    auto listed = [&] { return std::count(Renderer::All().begin(), Renderer::All().end(), r); };
    r->SetEnabled(false);
    r->SetEnabled(true);
    EXPECT_EQ(listed(), 1);

    auto glaze = std::make_shared<Material>("Standard");
    r->SetSharedMaterial(glaze);
    // An index outside the slots, on either side, reads as null.
    EXPECT_EQ(r->GetSharedMaterial(1), nullptr);
    EXPECT_EQ(r->GetSharedMaterial(-1), nullptr);
    auto rim = std::make_shared<Material>("Standard");
    // The object has one slot here, so writing to index 1 makes the list grow to two. The raw
    // pointer is null, so the slot must take its pointer from the owner.
    r->SetSharedMaterialAt(1, nullptr, rim);
    ASSERT_EQ(r->GetMaterialCount(), 2);
    EXPECT_EQ(r->GetSharedMaterial(1), rim.get());
    EXPECT_EQ(r->GetSharedMaterialOwner(1), rim);

    // No mesh filter, then a filter with no mesh: a point where the object stands.
    EXPECT_EQ(r->GetBounds().center, Vec3(4, 5, 6));
    auto* filter = go->AddComponent<MeshFilter>();
    EXPECT_EQ(r->GetBounds().Size(), Vec3(0));
    auto cube = Primitives::Cube(Vec3(2));
    filter->SetSharedMesh(cube);
    EXPECT_EQ(filter->GetSharedMeshPtr(), cube);
    EXPECT_EQ(r->GetBounds().Size(), Vec3(2));
    // The same mesh is now given by raw pointer, which replaces the owned reference. The local
    // cube keeps it alive.
    filter->SetSharedMesh(cube.get());  // borrowed: nothing owned to hand out
    EXPECT_EQ(filter->GetSharedMeshPtr(), nullptr);
}

// Culling keeps what the camera's frustum touches on every side: a unit sphere just past an edge is
// dropped, one across it is drawn, and the far plane cuts too.
TEST_F(SceneTest, CullingUsesAllSixSidesOfTheFrustum) {
    auto display = Display::CreateNull(64, 64);
    auto* dev = static_cast<NullDevice*>(&display->GetDevice());
    dev->RecordDraws(true);
    Camera* cam = MakeCamera(Vec3(0))->GetComponent<Camera>();
    cam->SetFieldOfView(90.f);  // the edges run at 45 degrees: at depth 11 they are 11 off the axis
    cam->SetFarClipPlane(50.f);
    struct Case {
        const char* what;
        Vec3 centre;
        bool drawn;
    };
    // Sideways, a sphere at x -13 and depth 10 reaches only to x -12 by depth 11, where the edge
    // is at -11, so it is out; at -10.5 it crosses the edge. Lengthwise, 52 - 1 = 51 lies beyond
    // the far plane at 50, while 50.5 - 1 = 49.5 lies before it. The sideways cases rely on the
    // square display, which makes the frustum as wide as it is high.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"past the left", {-13.f, 0, 10}, false},
        {"across the left", {-10.5f, 0, 10}, true},
        {"past the right", {13.f, 0, 10}, false},
        {"past the top", {0, 13.f, 10}, false},
        {"past the bottom", {0, -13.f, 10}, false},
        {"across the bottom", {0, -10.5f, 10}, true},
        {"behind", {0, 0, -3}, false},
        {"past the far plane", {0, 0, 52}, false},
        {"across the far plane", {0, 0, 50.5f}, true},
    };
    std::vector<const Material*> materials;
    for (const Case& c : cases) {
        // A material of its own marks each sphere in the draw log. With one shared material, a
        // single draw would make all the cases look drawn.
        MeshRenderer* r = MakeSphere(std::make_shared<Material>());
        r->GetTransform()->SetPosition(c.centre);
        materials.push_back(r->GetSharedMaterial());
    }
    world.Step(1.f / 60);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& log = dev->GetDrawLog();
        // The log is searched and not indexed, because culled spheres leave no entry and the
        // positions no longer match the cases.
        const bool drawn = std::any_of(log.begin(), log.end(),
                                       [&](const DrawCall& d) { return d.material == materials[i]; });
        EXPECT_EQ(drawn, cases[i].drawn) << cases[i].what;
    }
}

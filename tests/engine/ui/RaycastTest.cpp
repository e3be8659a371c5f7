/*
 * Checks which graphic a screen point hits and how a canvas turns screen size into scale. Most
 * tests build a small tree of canvases and images, then compare TopHit or the ordered list from
 * RaycastAll with the object expected in front; some also run a Frame or a Tap so that input and
 * layout go through the event system. Points are screen pixels with y growing upwards. The scaler
 * tests call ComputeScaleFactor directly and need no canvas, while the camera tests add a
 * perspective on the same hit testing through a camera placed in front of the origin.
 */
#include "UiFixture.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/NullDevice.h"
#include "engine/ui/Selectable.h"

namespace uitest {

// Hits come back front to back, the reverse of drawing order. The tree draws Back, then its child,
// then the later sibling Front, so a child beats its parent but loses to the parent's next sibling
// even though it sits deeper in the tree.
TEST_F(UiTest, LaterSiblingsAndChildrenAreInFront) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage(canvas->GetTransform(), "Back", Vec2(400, 300), Vec2(200, 200));
    Image* front = MakeImage(canvas->GetTransform(), "Front", Vec2(400, 300), Vec2(100, 100));
    Image* child = CreateImage(back->GetTransform(), "Child", Color(1, 1, 1, 1), Vec2(20, 20));
    auto hits = events->RaycastAll(Vec2(400, 300));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, front->GetGameObject());
    EXPECT_EQ(hits[1].gameObject, child->GetGameObject());
    EXPECT_EQ(hits[2].gameObject, back->GetGameObject());
    // At x = 480 only Back is left: it spans 300..500, while Front ends at 450 and Child at 410.
    EXPECT_EQ(TopHit(Vec2(480, 300)), back->GetGameObject());
    EXPECT_EQ(TopHit(Vec2(10, 10)), nullptr);
    // Moving Front to index 0 draws it before Back and Back's whole subtree, so Child becomes the
    // last one drawn at the centre.
    front->GetTransform()->SetSiblingIndex(0);
    EXPECT_EQ(TopHit(Vec2(400, 300)), child->GetGameObject());
}

// Canvas order is compared before tree order. B is created after A, yet A wins because its canvas
// has order 5 against 0.
TEST_F(UiTest, CanvasSortingOrderAndNestedOverrideSorting) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    Image* a = MakeImage(high->GetTransform(), "A", Vec2(400, 300), Vec2(100, 100));
    Image* b = MakeImage(low->GetTransform(), "B", Vec2(400, 300), Vec2(100, 100));
    EXPECT_EQ(TopHit(Vec2(400, 300)), a->GetGameObject());
    // A nested canvas that overrides sorting lifts its subtree above the higher canvas.
    GameObject* nestedGo = CreateUiObject("Nested", low->GetTransform(), Vec2(800, 600));
    auto* nested = nestedGo->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    // The nested canvas gets its own raycaster, as hits on its graphics are expected to carry its
    // own sorting order, 10, which is checked below.
    nestedGo->AddComponent<GraphicRaycaster>();
    Image* c = CreateImage(nestedGo->GetTransform(), "C", Color(1, 1, 1, 1), Vec2(50, 50));
    EXPECT_EQ(TopHit(Vec2(400, 300)), c->GetGameObject());
    auto hits = events->RaycastAll(Vec2(400, 300));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].sortingOrder, 10);
    EXPECT_EQ(hits[1].gameObject, a->GetGameObject());
    EXPECT_EQ(hits[2].gameObject, b->GetGameObject());
    // Without override it draws with its parent canvas again.
    nested->SetOverrideSorting(false);
    EXPECT_EQ(TopHit(Vec2(400, 300)), a->GetGameObject());
}

// A graphic is tested by the raycaster on its nearest canvas, and by a parent canvas's raycaster
// only if the nearest one has no such component. A disabled component still counts as present, so
// switching it off gives no fallback to the parent.
TEST_F(UiTest, NestedCanvasWithoutRaycasterIsHitThroughItsParent) {
    Canvas* root = MakeCanvas();
    GameObject* nestedGo = CreateUiObject("Nested", root->GetTransform(), Vec2(800, 600));
    nestedGo->AddComponent<Canvas>();
    Image* img = CreateImage(nestedGo->GetTransform(), "Img", Color(1, 1, 1, 1), Vec2(50, 50));
    EXPECT_EQ(TopHit(Vec2(400, 300)), img->GetGameObject());
    // A raycaster of its own that is switched off takes its graphics out of hit testing.
    auto* own = nestedGo->AddComponent<GraphicRaycaster>();
    own->SetEnabled(false);
    EXPECT_EQ(TopHit(Vec2(400, 300)), nullptr);
    own->SetEnabled(true);
    EXPECT_EQ(TopHit(Vec2(400, 300)), img->GetGameObject());
    // The dependency does not run the other way either: with a raycaster of its own, the nested
    // canvas stays hittable after the root's is switched off.
    root->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(TopHit(Vec2(400, 300)), img->GetGameObject());
}

// Separates two switches of a group: blocksRaycasts decides whether its graphics are seen by the
// raycast at all, while interactable leaves them hittable and only stops widgets from reacting.
TEST_F(UiTest, CanvasGroupsGateHitsAndWidgets) {
    Canvas* canvas = MakeCanvas();
    Image* below = MakeImage(canvas->GetTransform(), "Below", Vec2(400, 300), Vec2(300, 300));
    GameObject* panel = CreateUiObject("Panel", canvas->GetTransform(), Vec2(800, 600));
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* button = CreateButton(panel->GetTransform(), "OK", Vec2(100, 100));
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    Frame();
    EXPECT_EQ(TopHit(Vec2(400, 300)), button->GetGameObject());

    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopHit(Vec2(400, 300)), below->GetGameObject());
    // The tap now lands on Below, a plain image under the button, so the click count must stay at
    // 0.
    Tap(Vec2(400, 300));
    EXPECT_EQ(clicks, 0);

    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_EQ(TopHit(Vec2(400, 300)), button->GetGameObject());  // still blocks what is below
    Tap(Vec2(400, 300));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());

    // An inner group that ignores its parents is not held back by them.
    GameObject* inner = CreateUiObject("Inner", panel->GetTransform(), Vec2(800, 600));
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetIgnoreParentGroups(true);
    // Passing false keeps the local layout instead of the world placement. Inner has the same size
    // and centre as the panel, so the button stays under (400, 300) and the next tap still reaches
    // it.
    button->GetTransform()->SetParent(inner->GetTransform(), false);
    EXPECT_TRUE(button->IsInteractable());
    Tap(Vec2(400, 300));
    EXPECT_EQ(clicks, 1);

    // Alphas multiply up the chain of groups. The inner group has to stop ignoring its parents
    // first, so that the outer factor counts: 0.5 * 0.5 = 0.25.
    group->SetAlpha(0.5f);
    innerGroup->SetIgnoreParentGroups(false);
    innerGroup->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(button->GetGameObject()), 0.25f);
}

// Goes through the ways a graphic can drop out of hit testing: not being a raycast target, lying
// outside a mask, an inactive object and a disabled component. In each case the point falls
// through to whatever is behind.
TEST_F(UiTest, RaycastTargetsMasksAndInactiveObjects) {
    Canvas* canvas = MakeCanvas();
    Image* under = MakeImage(canvas->GetTransform(), "Under", Vec2(400, 300), Vec2(600, 400));
    Image* deco = MakeImage(canvas->GetTransform(), "Deco", Vec2(400, 300), Vec2(100, 100));
    deco->SetRaycastTarget(false);
    EXPECT_EQ(TopHit(Vec2(400, 300)), under->GetGameObject());

    // A masked child is hit only inside its mask.
    Image* maskImg = MakeImage(canvas->GetTransform(), "Mask", Vec2(400, 300), Vec2(100, 100));
    // The mask's own image is taken out of the raycast so that a hit inside the mask can only come
    // from Wide, not from the mask graphic behind it.
    maskImg->SetRaycastTarget(false);
    maskImg->GetGameObject()->AddComponent<RectMask2D>();
    Image* wide = CreateImage(maskImg->GetTransform(), "Wide", Color(1, 1, 1, 1), Vec2(400, 50));
    // Wide spans x 200..600 but the mask leaves only 350..450. So 420 hits Wide, while 520 lies in
    // Wide's rectangle but outside the clip and reaches Under.
    EXPECT_EQ(TopHit(Vec2(420, 300)), wide->GetGameObject());
    EXPECT_EQ(TopHit(Vec2(520, 300)), under->GetGameObject());

    wide->GetGameObject()->SetActive(false);
    EXPECT_EQ(TopHit(Vec2(420, 300)), under->GetGameObject());
    under->SetEnabled(false);
    // Deco and the mask image still cover this point, but neither is a raycast target, so nothing
    // is left to hit.
    EXPECT_EQ(TopHit(Vec2(420, 300)), nullptr);
}

// Padding pulls each side of the clip in by its own amount, in canvas units.
TEST_F(UiTest, MaskPaddingShrinksEachSideOfTheClip) {
    Canvas* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->scaleFactor = 2.f;
    Image* maskImg = MakeImage(canvas->GetTransform(), "Mask", Vec2(400, 300), Vec2(100, 100));
    maskImg->SetRaycastTarget(false);
    // The components are left, bottom, right and top, in that order. Four different values make a
    // swapped side show up in the clip checks below.
    maskImg->GetGameObject()->AddComponent<RectMask2D>()->padding = Vec4(10, 20, 30, 40);
    Image* wide = CreateImage(maskImg->GetTransform(), "Wide", Color(1, 1, 1, 1), Vec2(400, 400));
    Frame();
    const UiDrawEntry* entry = nullptr;
    for (const UiDrawEntry& e : UiSystem::Find()->CollectGraphics())
        if (e.graphic == wide) entry = &e;
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->clipped);
    // The mask covers 300..500 x 200..400 on screen at twice the canvas scale.
    EXPECT_NEAR(entry->clip.XMin(), 320.f, 1e-3f);
    EXPECT_NEAR(entry->clip.YMin(), 240.f, 1e-3f);
    EXPECT_NEAR(entry->clip.XMax(), 440.f, 1e-3f);
    EXPECT_NEAR(entry->clip.YMax(), 320.f, 1e-3f);
    EXPECT_EQ(TopHit(Vec2(325, 300)), wide->GetGameObject());
    // x = 315 is inside the mask's rectangle and inside Wide, but in the 20 pixel strip removed by
    // the left padding. Hit testing must therefore use the padded clip, the same one drawing gets.
    EXPECT_EQ(TopHit(Vec2(315, 300)), nullptr);
}

// The answer is refreshed when a frame handles the fed pointer position, hence a Frame after each
// move and before each check. The image covers 50..150 on both axes.
TEST_F(UiTest, PointerOverUiFollowsThePointer) {
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->GetTransform(), "Img", Vec2(100, 100), Vec2(100, 100));
    world.GetInputFeed().PointerMove(Vec2(100, 100));
    Frame();
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
    world.GetInputFeed().PointerMove(Vec2(500, 500));
    Frame();
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
    // A hidden canvas is not in the way.
    world.GetInputFeed().PointerMove(Vec2(100, 100));
    canvas->SetEnabled(false);
    Frame();
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
}

// Checks the path from canvas units to pixels: the scaler sets the canvas scale, the rectangle is
// laid out in units, and hits are still asked for in screen pixels.
TEST_F(UiTest, ScaledCanvasHitsInScreenPixels) {
    // Integer division gives 562 x 1218, not an exact half, so the scale is about 0.4996. That is
    // why the expected value is written as 562 / 1125 rather than 0.5.
    Screen::SetSize(1125 / 2, 2436 / 2);
    Canvas* canvas = CreateCanvas("Scaled");
    Frame();
    const float scale = canvas->GetScaleFactor();
    EXPECT_NEAR(scale, 562.f / 1125.f, 1e-4f);  // matched on width
    const Vec2 size = RectTransform::Of(canvas)->GetRect().Size();
    EXPECT_NEAR(size.x, 1125.f, 1e-2f);
    EXPECT_NEAR(size.y, 1218.f / scale, 1e-2f);
    // 200 canvas units wide, top-left corner at (50, -50) from the canvas's top-left.
    Image* img = CreateImage(canvas->GetTransform(), "Img", Color(1, 1, 1, 1), Vec2(200, 100));
    auto* rt = img->GetRectTransform();
    rt->SetAnchorMin(Vec2(0, 1));
    rt->SetAnchorMax(Vec2(0, 1));
    rt->SetPivot(Vec2(0, 1));
    rt->SetAnchoredPosition(Vec2(50, -50));
    const float top = static_cast<float>(Screen::Height());
    // At a scale of about 0.5 the image covers roughly x 25..125 and 25..75 pixels below the top
    // edge. The points at 124 and 126 straddle its right side, and 76 lies just past its bottom.
    EXPECT_EQ(TopHit(Vec2(30, top - 30)), img->GetGameObject());
    EXPECT_EQ(TopHit(Vec2(124, top - 30)), img->GetGameObject());
    EXPECT_EQ(TopHit(Vec2(126, top - 30)), nullptr);
    EXPECT_EQ(TopHit(Vec2(30, top - 76)), nullptr);
}

// One row of the scaler table: the screen size in pixels, the blend between width (0) and height
// (1), and the scale factor that must come out.
struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
};

class ScalerTable : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// The width and height ratios are blended as logarithms, which is a weighted geometric mean. For
// 1080 x 1920 the ratios are 0.96 and 0.78818; halfway gives sqrt(0.96 * 0.78818) = 0.86985. A
// plain average would be 0.874, outside the tolerance.
TEST_P(ScalerTable, MatchesWidthOrHeightInLogSpace) {
    auto* s = GameObject::Create("Scaler")->AddComponent<CanvasScaler>();
    s->matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(s->ComputeScaleFactor(GetParam().screen), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScalerTable,
    ::testing::Values(ScaleCase{{1125, 2436}, 0.f, 1.f}, ScaleCase{{1125, 2436}, 1.f, 1.f},
                      ScaleCase{{562.5f, 1218}, 0.5f, 0.5f}, ScaleCase{{1080, 1920}, 0.f, 0.96f},
                      ScaleCase{{1080, 1920}, 1.f, 0.78818f}, ScaleCase{{1080, 1920}, 0.5f, 0.86985f}));

// Expand takes the smaller of the two ratios so the whole reference area fits; Shrink takes the
// larger. Here the ratios are 500 / 1000 = 0.5 and 2000 / 2000 = 1.
TEST_F(UiTest, ScalerExpandsShrinksAndFallsBackToOne) {
    auto* s = GameObject::Create("Scaler")->AddComponent<CanvasScaler>();
    s->referenceResolution = Vec2(1000, 2000);
    const Vec2 screen(500, 2000);  // half the width, all the height
    s->screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_NEAR(s->ComputeScaleFactor(screen), 0.5f, 1e-5f);
    s->screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_NEAR(s->ComputeScaleFactor(screen), 1.f, 1e-5f);
    // A zero reference side would divide by zero, and a zero constant factor would collapse the
    // canvas, so these inputs must give a scale of exactly 1.
    s->referenceResolution = Vec2(0, 2000);
    EXPECT_EQ(s->ComputeScaleFactor(screen), 1.f);
    s->referenceResolution = Vec2(1000, 0);
    EXPECT_EQ(s->ComputeScaleFactor(screen), 1.f);
    s->uiScaleMode = ScaleMode::ConstantPixelSize;
    s->scaleFactor = 0.f;
    EXPECT_EQ(s->ComputeScaleFactor(screen), 1.f);
    s->scaleFactor = 3.f;
    EXPECT_EQ(s->ComputeScaleFactor(screen), 3.f);
}

}  // namespace uitest

namespace uitest {

// Adds a camera at z = -10 that looks along +z at the origin, for canvases whose hits and drawing
// go through a projection.
class CameraCanvasTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(Vec3(0, 0, -10));
        cam = go->AddComponent<Camera>();
    }
    Camera* cam = nullptr;
};

// Follows one canvas through projection in both directions: screen points are cast through the
// camera onto its plane, and its vertices are projected to screen positions for drawing.
TEST_F(CameraCanvasTest, WorldSpaceCanvasIsHitThroughTheCameraAndDrawnWhereItProjects) {
    auto display = Display::CreateNull(800, 600);
    GameObject* go = CreateUiObject("World", nullptr, Vec2(400, 200));
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->SetWorldCamera(cam);
    go->AddComponent<GraphicRaycaster>();
    go->GetTransform()->SetLocalScale(Vec3(0.01f));  // 4 x 2 units at the origin
    Image* back = CreateImage(go->GetTransform(), "Back", Color(1, 1, 1, 1), Vec2(400, 200));
    Image* mid = CreateImage(go->GetTransform(), "Mid", Color(1, 1, 1, 1), Vec2(100, 100));
    Frame();
    EXPECT_EQ(canvas->GetEventCamera(), cam);
    EXPECT_EQ(TopHit(Vec2(400, 300)), mid->GetGameObject());
    // Half the canvas is 2 x 1 world units, so (1.9, 0.9) is just inside and x = 2.1 just outside.
    // Mid reaches only 0.5 from the centre, which leaves Back as the hit near the edge.
    const Vec2 nearEdge(cam->WorldToScreenPoint(Vec3(1.9f, 0.9f, 0)));
    EXPECT_EQ(TopHit(nearEdge), back->GetGameObject());
    const Vec2 outside(cam->WorldToScreenPoint(Vec3(2.1f, 0, 0)));
    EXPECT_EQ(TopHit(outside), nullptr);
    // The local point under the pointer is in the rectangle's own units.
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(back->GetRectTransform(), nearEdge,
                                                                         cam, local));
    // World units divided by the 0.01 scale give 1.9 / 0.01 = 190 and 0.9 / 0.01 = 90, measured
    // from the centre pivot.
    EXPECT_NEAR(local.x, 190.f, 0.5f);
    EXPECT_NEAR(local.y, 90.f, 0.5f);
    // Turned away from the camera, it is not hit.
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(TopHit(Vec2(400, 300)), nullptr);
    go->GetTransform()->SetRotation(Quaternion::Identity());
    // Drawn at its projection: the back image spans the projected corners.
    auto& device = static_cast<NullDevice&>(display->GetDevice());
    device.RecordDraws(true);
    Frame();
    ASSERT_FALSE(device.GetDrawLog().empty());
    // Back is the earlier sibling and so comes first in the log, with its lower-left corner as
    // vertex 0. That corner is (-2, -1) in world units.
    const auto verts = device.GetDrawLog()[0].mesh->GetVertices();
    const Vec3 corner = cam->WorldToScreenPoint(Vec3(-2, -1, 0));
    EXPECT_NEAR(verts[0].x, corner.x, 0.5f);
    EXPECT_NEAR(verts[0].y, corner.y, 0.5f);
}

TEST_F(CameraCanvasTest, ScreenSpaceCameraCanvasFillsTheView) {
    Canvas* canvas = MakeCanvas("Cam");
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(5);
    Image* img = CreateImage(canvas->GetTransform(), "Corner", Color(1, 1, 1, 1), Vec2(100, 100));
    auto* rt = img->GetRectTransform();
    rt->SetAnchorMin(Vec2(0, 1));
    rt->SetAnchorMax(Vec2(0, 1));
    rt->SetPivot(Vec2(0, 1));
    rt->SetAnchoredPosition(Vec2(0));
    Frame();
    // The canvas is placed at the plane distance in front of the camera: -10 + 5 = -5.
    EXPECT_NEAR(canvas->GetTransform()->GetPosition().z, -5.f, 1e-4f);
    // Anchors and pivot in the top-left corner put the image at x 0..100, y 500..600 of the 800 x
    // 600 view. (98, 502) probes its inner corner, and x = 150 is past it.
    EXPECT_EQ(TopHit(Vec2(50, 550)), img->GetGameObject());
    EXPECT_EQ(TopHit(Vec2(98, 502)), img->GetGameObject());
    EXPECT_EQ(TopHit(Vec2(150, 550)), nullptr);
    // An overlay canvas is in front of it whatever the orders.
    Canvas* overlay = MakeCanvas("Overlay", -10);
    Image* top = MakeImage(overlay->GetTransform(), "Top", Vec2(50, 550), Vec2(20, 20));
    EXPECT_EQ(TopHit(Vec2(50, 550)), top->GetGameObject());
}

}  // namespace uitest

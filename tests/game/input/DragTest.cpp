/*
 * Drives the drag and rotation components through a live World: a test places objects, pushes
 * pointer events into the world's input feed, runs frames, and reads back positions and rotations.
 * The events take effect when a frame runs, so a press, a move and a release each need their own
 * frame to be seen as separate. Where a component works in the physics step, frames usually last
 * kFixed so that each one runs a step. The screen is usually 1000 by 2000, which turns pixel
 * distances into round fractions and shows whether width or height was used. Two rigs share
 * set-up: a bare spherical drag, and a piece that uses it as its source. Both create objects, so
 * the World must be declared before them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "game/input/DragInterceptor.h"
#include "game/input/DragOnScreen.h"
#include "game/input/DragRotate.h"
#include "game/input/Draggable.h"
#include "game/input/GameUIUtils.h"
#include "game/input/MouseEnable.h"
#include "game/input/PlaneDraggable.h"
#include "game/input/RotateOnDrag.h"
#include "game/input/SphericalDrag.h"
#include "game/input/SwipeRotate.h"
#include "game/input/TranslationToRotation.h"

using namespace engine;

namespace {

// Physics-step components see a press only in a frame that runs a fixed step.
constexpr float kFixed = 0.02f;

// Compares by the angle between the two rotations, in degrees, so one tolerance covers every axis.
void ExpectQuatNear(const Quat& a, const Quat& b, float deg = 0.05f) {
    EXPECT_LT(Quaternion::Angle(a, b), deg);
}

// By default the camera stands five units in front of the origin, which puts objects at the origin
// in the middle of the view.
Camera* MainCamera(Vec3 pos = Vec3(0, 0, -5)) {
    GameObject* c = GameObject::Create("Main Camera");
    c->SetTag("MainCamera");
    c->GetTransform()->SetPosition(pos);
    return c->AddComponent<Camera>();
}

// Centre and tip both start at the origin, and the drag keeps its default settings unless a test
// changes them.
struct SphericalRig {
    SphericalDrag* drag = nullptr;
    GameObject* tip = nullptr;
    GameObject* centre = nullptr;
    SphericalRig() {
        centre = GameObject::Create("Centre");
        tip = GameObject::Create("Tip");
        drag = GameObject::Create("Drag")->AddComponent<SphericalDrag>();
        drag->center = centre->GetTransform();
        drag->go = tip;
    }
};

}  // namespace

TEST(SphericalDragTest, BothAxesAreDividedByTheScreenWidth) {
    World world;
    Screen::SetSize(1000, 2000);
    SphericalRig rig;
    rig.drag->settings.dragSensitivity = 5.f;
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    // The press gets a frame of its own to fix the point from which the travel is measured.
    world.Step(1.f / 60.f);
    feed.PointerMove(Vec2(600, 1000));
    world.Step(1.f / 60.f);
    // 100 pixels over the width of 1000, times sensitivity 5, gives 0.5.
    EXPECT_NEAR(rig.drag->position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(rig.drag->position.y, 0.f, 1e-5f);
    // Instant velocity is last minus current.
    EXPECT_NEAR(rig.drag->GetInstantVelocity().x, -0.5f * 60.f, 1e-2f);
    feed.PointerMove(Vec2(600, 1100));
    world.Step(1.f / 60.f);
    // 100 pixels upwards also give 0.5. Divided by the height of 2000 they would give only 0.25.
    EXPECT_NEAR(rig.drag->position.y, 0.5f, 1e-5f);
    // Clamped to -1..1.
    feed.PointerMove(Vec2(2000, 1100));
    world.Step(1.f / 60.f);
    // The extra 1400 pixels ask for 7 more, far past the limit of 1.
    EXPECT_FLOAT_EQ(rig.drag->position.x, 1.f);
    feed.PointerUp(Vec2(2000, 1100));
    world.Step(1.f / 60.f);
    EXPECT_FALSE(rig.drag->IsValidDrag());
    // Without a valid drag the velocity is exactly zero and not the last measured one.
    EXPECT_EQ(rig.drag->GetInstantVelocity(), Vec2(0.f));
}

TEST(SphericalDragTest, PressOverUIStartsNoDrag) {
    World world;
    Screen::SetSize(1000, 2000);
    SphericalRig rig;
    // Reports every point as covered by UI.
    GameUIUtils::hitTest = [](Vec2) { return true; };
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    world.Step(1.f / 60.f);
    feed.PointerMove(Vec2(700, 1000));
    world.Step(1.f / 60.f);
    // The hook is static, so it is removed before the check. The 200 pixel move would have brought
    // x to 1 had the press counted.
    GameUIUtils::hitTest = nullptr;
    EXPECT_FLOAT_EQ(rig.drag->position.x, 0.f);
}

TEST(SphericalDragTest, TargetSitsOnTheSphereAndPositionIsRecoveredFromItsPose) {
    World world;
    Screen::SetSize(1000, 2000);
    SphericalRig rig;
    auto& s = rig.drag->settings;
    s.distance = 2.f;
    // With no translation the tip's distance from the centre comes from distance alone, so its
    // position must have length 2.
    s.translationAmount = 0.f;
    s.baseRotationAxis = Vec3(0, 0, -1);
    s.rotationOffset = Vec3(90, 0, 0);
    rig.drag->position = Vec2(0.3f, -0.2f);
    rig.drag->RotateAndMoveGo();
    EXPECT_NEAR(glm::length(rig.tip->GetTransform()->GetPosition()), 2.f, 1e-4f);
    // The tip's up axis points at the centre.
    const Vec3 up = rig.tip->GetTransform()->Up();
    EXPECT_NEAR(glm::dot(up, -Vector3::Normalize(rig.tip->GetTransform()->GetPosition())), 1.f, 1e-4f);
    // Clearing the position forces Init to work it out from the tip's pose; otherwise the old
    // value would pass the checks below.
    rig.drag->position = Vec2(0.f);
    rig.drag->Init();
    // The recovered value is an approximation, so the tolerance is much wider than in the other
    // checks.
    EXPECT_NEAR(rig.drag->position.x, 0.3f, 0.026f);
    EXPECT_NEAR(rig.drag->position.y, -0.2f, 0.026f);
}

TEST(SphericalDragTest, EulerZYXComposesForwardThenUpThenRight) {
    const Vec3 a(10, 20, 30);
    // The product applies from right to left: 10 degrees about right, then 20 about up, then 30
    // about forward. Rotations about different axes do not commute, so another order would give a
    // different result.
    ExpectQuatNear(SphericalDrag::EulerZYXToQuaternion(a), Quaternion::AngleAxis(30, Vector3::Forward()) *
                                                               Quaternion::AngleAxis(20, Vector3::Up()) *
                                                               Quaternion::AngleAxis(10, Vector3::Right()));
}

// SetSettings keeps the pointer, so a write through GetSettings lands in zone and the component's
// own settings stay at 5. The handed settings must therefore outlive their use. Passing null
// returns to the component's own.
TEST(SphericalDragTest, HandedSettingsAreSharedByReference) {
    World world;
    SphericalRig rig;
    SphericalDrag::Settings zone;
    rig.drag->SetSettings(&zone);
    rig.drag->GetSettings().dragSensitivity = 9.f;
    EXPECT_FLOAT_EQ(zone.dragSensitivity, 9.f);
    EXPECT_FLOAT_EQ(rig.drag->settings.dragSensitivity, 5.f);
    rig.drag->SetSettings(nullptr);
    EXPECT_FLOAT_EQ(rig.drag->GetSettings().dragSensitivity, 5.f);
}

// A drag of 1 is 100 degrees. Horizontal drag turns about y, and vertical drag about x with the
// sign flipped. reverse flips the turn, reverse_x only the horizontal part and reverse_y only the
// vertical part: {1, 1} with reverse_x gives -100 about both axes. swapYAndZAngles moves the
// horizontal turn to z.
TEST(RotateOnDragTest, TargetRotationFromDragPosition) {
    World world;
    auto* rod = GameObject::Create("Piece")->AddComponent<RotateOnDrag>();
    struct Case {
        Vec2 d;
        bool reverse, rx, ry, swap;
        Vec3 euler;
    };
    for (const Case& c : {Case{{1, 0}, false, false, false, false, {0, 100, 0}},
                          Case{{0, 1}, false, false, false, false, {-100, 0, 0}},
                          Case{{1, 0}, true, false, false, false, {0, -100, 0}},
                          Case{{1, 1}, false, true, false, false, {-100, -100, 0}},
                          Case{{0, 1}, false, false, true, false, {100, 0, 0}},
                          Case{{1, 0}, false, false, false, true, {0, 0, 100}}}) {
        // One component serves all the cases, so every flag is written each time, including those
        // that go back to false.
        rod->reverse = c.reverse;
        rod->reverse_x = c.rx;
        rod->reverse_y = c.ry;
        rod->settings.swapYAndZAngles = c.swap;
        rod->ComputeTargetRotation(c.d, Vec2(0.f), false);
        ExpectQuatNear(rod->GetTargetRotation(), Quaternion::Euler(c.euler));
    }
}

TEST(RotateOnDragTest, SphericalSourceKeepsItsTargetOnReleaseRawPointerEasesBack) {
    World world;
    Screen::SetSize(1000, 2000);
    SphericalRig rig;
    auto* rod = GameObject::Create("Piece")->AddComponent<RotateOnDrag>();
    // A slerp of 1 reaches the target in one physics step, so a few frames are enough to see the
    // final rotation.
    rod->settings.rotationSlerp = 1.f;
    rod->sphericalDrag = rig.drag;
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    world.Step(kFixed);
    feed.PointerMove(Vec2(600, 1000));
    world.RunFrames(3, kFixed);
    const Quat turned = rod->GetTransform()->GetLocalRotation();
    EXPECT_GT(Quaternion::Angle(turned, Quat(1, 0, 0, 0)), 1.f);
    feed.PointerUp(Vec2(600, 1000));
    world.RunFrames(3, kFixed);
    // The spherical drag keeps its position after release, so the target derived from it does not
    // change.
    ExpectQuatNear(rod->GetTransform()->GetLocalRotation(), turned);

    // Without a source the raw pointer turns it and it eases back after release.
    rod->sphericalDrag = nullptr;
    // Puts the piece back first; otherwise the turn left from the first half would satisfy the
    // next check on its own.
    rod->Reset(true);
    feed.PointerDown(Vec2(500, 1000));
    world.Step(kFixed);
    feed.PointerMove(Vec2(700, 1000));
    world.RunFrames(3, kFixed);
    EXPECT_GT(Quaternion::Angle(rod->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0)), 1.f);
    feed.PointerUp(Vec2(700, 1000));
    world.RunFrames(3, kFixed);
    ExpectQuatNear(rod->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0));
}

TEST(RotateOnDragTest, DragRotateSuspendsTheRotationUntilItEnds) {
    World world;
    Screen::SetSize(1000, 2000);
    MainCamera();
    auto* rod = GameObject::Create("Piece")->AddComponent<RotateOnDrag>();
    rod->settings.rotationSlerp = 1.f;
    auto* eye = GameObject::Create("Eye")->AddComponent<DragRotate>();
    eye->Init();
    // The eye stands at the origin, so this is the pixel at which a press lands on it.
    const Vec3 s = Camera::Main()->WorldToScreenPoint(Vec3(0.f));
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(s));
    world.Step(kFixed);
    feed.PointerMove(Vec2(s) + Vec2(200, 0));
    world.RunFrames(3, kFixed);
    // The eye turned, the piece did not.
    EXPECT_GT(Quaternion::Angle(eye->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0)), 1.f);
    ExpectQuatNear(rod->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0));
    // The release ends the eye's drag and with it the suspension, so the next press can turn the
    // piece.
    feed.PointerUp(Vec2(s) + Vec2(200, 0));
    world.RunFrames(2, kFixed);
    // A press far from the eye is not the eye's.
    feed.PointerDown(Vec2(50, 50));
    world.Step(kFixed);
    feed.PointerMove(Vec2(250, 50));
    world.RunFrames(3, kFixed);
    EXPECT_GT(Quaternion::Angle(rod->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0)), 1.f);
}

TEST(DragOnScreenTest, ClampKeepsTheBrushInsideTheWindowAtTheSameDepth) {
    // Two depths show that the clamp works on screen fractions: the same limits must hold whatever
    // the brush's distance.
    for (float depth : {1.f, 2.5f}) {
        World world;
        Screen::SetSize(1000, 2000);
        Camera* cam = MainCamera(Vec3(0, 0, 0));
        GameObject* brush = GameObject::Create("Brush");
        brush->GetTransform()->SetPosition(Vec3(0, 0, depth));
        auto* d = GameObject::Create("Drag")->AddComponent<DragOnScreen>();
        d->brush = brush;
        d->brushDistToCam = depth;
        d->clamp = true;
        d->clampMax = Vec2(0.9f, 0.9f);
        d->teleportUnderFinger = true;
        auto& feed = world.GetInputFeed();
        feed.PointerDown(Vec2(500, 1000));
        world.Step(kFixed);
        // Almost in the corner, beyond the 0.9 limit on both axes. That limit is 900 pixels across
        // and 1800 up.
        feed.PointerMove(Vec2(999, 1999));
        world.RunFrames(2, kFixed);
        const Vec3 s = cam->WorldToScreenPoint(brush->GetTransform()->GetPosition());
        EXPECT_NEAR(s.x, 900.f, 1.f) << depth;
        EXPECT_NEAR(s.y, 1800.f, 1.f) << depth;
        EXPECT_NEAR(s.z, depth, 1e-3f);
        EXPECT_TRUE(d->isDragging());
        // The drag position runs from -1 to 1 and follows the clamped point: 0.9 x 2 - 1 = 0.8.
        EXPECT_FLOAT_EQ(d->GetDragPosition().x, 0.8f);
    }
}

TEST(DragOnScreenTest, TheBrushSitsAtItsOffsetFromTheFingersPoint) {
    World world;
    Screen::SetSize(1000, 2000);
    Camera* cam = MainCamera(Vec3(0, 0, 0));
    GameObject* brush = GameObject::Create("Brush");
    auto* d = GameObject::Create("Drag")->AddComponent<DragOnScreen>();
    d->brush = brush;
    d->brushOffset = Vec3(0, 0.1f, 0);
    // The brush jumps to the finger on the press itself, so this test needs no move.
    d->teleportUnderFinger = true;
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(700, 1000));
    world.Step(kFixed);
    // The finger's pixel is taken at the brush's distance from the camera, and the offset is then
    // added in world units.
    const Vec3 under = cam->ScreenToWorldPoint(Vec3(700, 1000, d->brushDistToCam));
    EXPECT_NEAR(glm::length(brush->GetTransform()->GetPosition() - (under + d->brushOffset)), 0.f, 1e-3f);
    feed.PointerUp(Vec2(700, 1000));
    world.Step(kFixed);
}

TEST(DragOnScreenTest, ARelativeDragMovesTheBrushByTheFingersTravelAndReportsWhereItIs) {
    World world;
    Screen::SetSize(1000, 2000);
    Camera* cam = MainCamera(Vec3(0, 0, 0));
    GameObject* brush = GameObject::Create("Brush");
    // The brush starts 400 pixels left of where the finger will press, so a jump to the finger
    // would be obvious.
    brush->GetTransform()->SetPosition(cam->ScreenToWorldPoint(Vec3(300, 1000, 1)));
    auto* d = GameObject::Create("Drag")->AddComponent<DragOnScreen>();
    d->brush = brush;
    d->relativeDrag = true;
    std::vector<Vec2> reported;
    auto token = d->OnDrag.Add([&](Vec2 p) { reported.push_back(p); });
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(700, 1000));
    world.Step(kFixed);
    EXPECT_NEAR(cam->WorldToScreenPoint(brush->GetTransform()->GetPosition()).x, 300.f, 1.f) << "no jump";
    feed.PointerMove(Vec2(800, 1100));
    world.RunFrames(2, kFixed);
    const Vec3 s = cam->WorldToScreenPoint(brush->GetTransform()->GetPosition());
    // The finger travels 100 pixels right and 100 up, which takes the brush from 300, 1000 to 400,
    // 1100.
    EXPECT_NEAR(s.x, 400.f, 1.f);
    EXPECT_NEAR(s.y, 1100.f, 1.f);
    ASSERT_FALSE(reported.empty());
    // OnDrag reports the brush's place on screen; the finger itself is at 800, 1100.
    EXPECT_NEAR(reported.back().x, 400.f, 1.f);
    EXPECT_NEAR(reported.back().y, 1100.f, 1.f);
    feed.PointerUp(Vec2(800, 1100));
    world.Step(kFixed);
    // The handler refers to reported, which is destroyed before world because it was declared
    // later.
    d->OnDrag.Remove(token);
}

TEST(RotateOnDragTest, APressInAFrameWithoutAPhysicsStepStillCounts) {
    World world;
    Screen::SetSize(1000, 2000);
    auto* rod = GameObject::Create("Piece")->AddComponent<RotateOnDrag>();
    rod->settings.rotationSlerp = 1.f;
    auto& feed = world.GetInputFeed();
    // 1/60 s frames with a 1/50 s physics step: the press frame runs no fixed step.
    feed.PointerDown(Vec2(500, 1000));
    world.Step(1.f / 60.f);
    // These frames bring the total to seven, about 0.117 s, which holds five physics steps. The
    // pointer keeps moving, so those steps have travel to read.
    for (int i = 1; i <= 6; ++i) {
        feed.PointerMove(Vec2(500.f + 40.f * static_cast<float>(i), 1000.f));
        world.Step(1.f / 60.f);
    }
    EXPECT_TRUE(rod->IsValidDrag());
    EXPECT_GT(Quaternion::Angle(rod->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0)), 1.f);
}

TEST(SwipeRotateTest, SmallMovesDoNothingAndTheTurnStopsAtItsLimit) {
    World world;
    Screen::SetSize(1000, 2000);
    auto* sw = GameObject::Create("Display")->AddComponent<SwipeRotate>();
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(100, 1000));
    world.Step(kFixed);
    // Four pixels are too few to count as a drag.
    feed.PointerMove(Vec2(104, 1000));
    world.Step(kFixed);
    EXPECT_FALSE(sw->hasDragged());
    ExpectQuatNear(sw->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0));
    // The sweep covers far more than the limit needs, so the turn must come to rest at exactly 21
    // degrees.
    for (int x = 150; x <= 1000; x += 50) {
        feed.PointerMove(Vec2(static_cast<float>(x), 1000));
        world.Step(kFixed);
    }
    EXPECT_TRUE(sw->hasDragged());
    ExpectQuatNear(sw->GetTransform()->GetLocalRotation(), Quaternion::Euler(0, 21, 0));
}

TEST(TranslationToRotationTest, OutputAxisYTurnsAboutZ) {
    World world;
    auto* ttr = GameObject::Create("Map")->AddComponent<TranslationToRotation>();
    GameObject* in = GameObject::Create("In");
    GameObject* out = GameObject::Create("Out");
    ttr->input = in->GetTransform();
    ttr->output = out->GetTransform();
    TranslationToRotation::ControlCurve c;
    c.inputTranslation = TranslationToRotation::Axis::X;
    c.outputRotation = TranslationToRotation::Axis::Y;
    // Input 0 to 1 maps to 0 to 90 degrees, so a local x of 0.5 gives 45.
    c.curve = AnimationCurve::Linear(0, 0, 1, 90);
    ttr->curves.push_back(c);
    in->GetTransform()->SetLocalPosition(Vec3(0.5f, 0, 0));
    world.Step(1.f / 60.f);
    ExpectQuatNear(out->GetTransform()->GetLocalRotation(), Quaternion::Euler(0, 0, 45));
}

TEST(DraggableTest, MaxDistanceHoldsItsPlaneWithElasticity) {
    for (float elasticity : {0.f, 0.5f}) {
        World world;
        Screen::SetSize(1000, 2000);
        MainCamera(Vec3(0, 0, -10));
        GameObject* go = GameObject::Create("Item");
        // Gives the press something to hit.
        go->AddComponent<BoxCollider>()->size = Vec3(1.f);
        auto* d = go->AddComponent<Draggable>();
        d->maxDistanceToStartPosition = 1.f;
        d->elasticity = elasticity;
        // One frame before the press lets the component start while the item is still at its start
        // position.
        world.Step(1.f / 60.f);
        const Vec3 s = Camera::Main()->WorldToScreenPoint(Vec3(0.f));
        auto& feed = world.GetInputFeed();
        feed.PointerDown(Vec2(s));
        world.Step(1.f / 60.f);
        // Three units to the right on the plane z = 0.
        const Vec3 far = Camera::Main()->WorldToScreenPoint(Vec3(3, 0, 0));
        feed.PointerMove(Vec2(far));
        world.Step(1.f / 60.f);
        EXPECT_TRUE(d->isDragging());
        // The pointer is 3 units out and 1 is allowed, so elasticity scales the remaining 2: 0
        // holds the item at 1, and 0.5 lets it reach 2.
        EXPECT_NEAR(go->GetTransform()->GetPosition().x, 1.f + 2.f * elasticity, 1e-3f) << elasticity;
        feed.PointerUp(Vec2(far));
        world.Step(1.f / 60.f);
        EXPECT_FALSE(d->isDragging());
    }
}

TEST(PlaneDraggableTest, ReleasedFarFromTheEndGlidesHome) {
    World world;
    Screen::SetSize(1000, 2000);
    MainCamera(Vec3(0, 0, -10));
    GameObject* end = GameObject::Create("End");
    end->GetTransform()->SetPosition(Vec3(0, 2, 0));
    GameObject* go = GameObject::Create("Item");
    auto* pd = go->AddComponent<PlaneDraggable>();
    // Home is the start position. The end position is where the item has to be dragged.
    pd->startPosition = Vec3(0.f);
    pd->endPosition = end->GetTransform();
    pd->Init();
    // Moved after Init and with no press, so the next frame is a pure glide home.
    go->GetTransform()->SetPosition(Vec3(1, 0, 0));
    world.Step(1.f / 60.f);
    // 35 % of the remaining way each frame.
    EXPECT_NEAR(go->GetTransform()->GetPosition().x, 0.65f, 1e-4f);
    // Dragged near the end: it snaps there and stays.
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    world.Step(1.f / 60.f);
    EXPECT_TRUE(pd->isDragging());
    // 0.05 units short of the end, which is close enough to snap.
    feed.PointerMove(Vec2(Camera::Main()->WorldToScreenPoint(Vec3(0, 1.95f, 0))));
    world.Step(1.f / 60.f);
    EXPECT_TRUE(pd->isSnapped());
    // The release is at another point on purpose: a snapped item neither follows the finger nor
    // glides home.
    feed.PointerUp(Vec2(500, 1000));
    world.RunFrames(3);
    EXPECT_NEAR(glm::length(go->GetTransform()->GetPosition() - Vec3(0, 2, 0)), 0.f, 1e-4f);
}

TEST(MouseEnableTest, ShowsOneObjectWhilePressedAndTheOtherOtherwise) {
    World world;
    auto* me = GameObject::Create("ME")->AddComponent<MouseEnable>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    me->enableWhenClick = a;
    me->enbaleWhenNoClick = b;
    // Both objects start active, so one frame without a press is needed before the component has
    // sorted them.
    world.Step(1.f / 60.f);
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_TRUE(b->IsActiveSelf());
    world.GetInputFeed().PointerDown(Vec2(10, 10));
    world.Step(1.f / 60.f);
    EXPECT_TRUE(a->IsActiveSelf());
    EXPECT_FALSE(b->IsActiveSelf());
}

TEST(DragInterceptorTest, VerticalSwipeFiresOnceAndASidewaysMoveDisarms) {
    World world;
    Screen::SetSize(1000, 2000);
    ui::Canvas* canvas = ui::CreateCanvas("Strip");
    // The rect is as large as the screen, so all the presses fall on it.
    GameObject* rect = ui::CreateUiObject("Rect", canvas->GetTransform(), Vec2(1000, 2000));
    auto* di = rect->AddComponent<DragInterceptor>();
    int fired = 0;
    di->OnDrag.Add([&](Vec2, Vec2) { ++fired; });
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    world.Step(1.f / 60.f);
    // 41 pixels up against 10 across reads as a vertical swipe and fires. The longer move that
    // follows belongs to the same press and must not fire again.
    feed.PointerMove(Vec2(510, 1041));
    world.Step(1.f / 60.f);
    feed.PointerMove(Vec2(510, 1100));
    world.Step(1.f / 60.f);
    EXPECT_EQ(fired, 1);
    feed.PointerUp(Vec2(510, 1100));
    world.Step(1.f / 60.f);
    feed.PointerDown(Vec2(500, 1000));
    world.Step(1.f / 60.f);
    // 30 pixels sideways come first and rule this press out, so the 100 pixels upwards that follow
    // do nothing.
    feed.PointerMove(Vec2(530, 1000));
    world.Step(1.f / 60.f);
    feed.PointerMove(Vec2(530, 1100));
    world.Step(1.f / 60.f);
    EXPECT_EQ(fired, 1);
}

namespace {
// A unit cube piece in front of the camera (the camera looks along +z), its tool on a spherical drag
// that only presses on the piece start.
struct PieceRig {
    Camera* cam = nullptr;
    GameObject* piece = nullptr;
    // As a member it is built before the constructor body runs, so its drag is ready to be rewired
    // there.
    SphericalRig sphere;
    RotateOnDrag* rod = nullptr;
    PieceRig() {
        Screen::SetSize(1000, 2000);
        cam = MainCamera(Vec3(0, 0, -5));
        piece = GameObject::Create("Piece");
        GameObject* body = GameObject::Create("Body", piece->GetTransform());
        // The collider is what tells a press on the piece from one beside it.
        body->AddComponent<BoxCollider>();
        // Replaces the rig's own centre, so the press test below applies to the piece.
        sphere.drag->center = piece->GetTransform();
        sphere.drag->onlyPressesOnCenter = true;
        // At 1, a travel of 100 pixels moves the tool by 0.1, well short of the clamp.
        sphere.drag->settings.dragSensitivity = 1.f;
        rod = piece->AddComponent<RotateOnDrag>();
        rod->settings.rotationSlerp = 1.f;
        rod->sphericalDrag = sphere.drag;
    }
    // Where the face (the side towards the camera) shows on screen.
    Vec3 FaceOnScreen() const {
        // The point is given in the piece's own space, so it moves on screen as the piece turns.
        return cam->WorldToScreenPoint(piece->GetTransform()->TransformPoint(Vec3(0, 0, -0.5f)));
    }
};
}  // namespace

TEST(RotateOnDragTest, DraggingBesideThePieceTurnsItWithTheFingerAndLeavesTheTool) {
    World world;
    PieceRig rig;
    auto& feed = world.GetInputFeed();
    struct Case {
        Vec2 move;
        int axis;  // the screen axis the face must follow
    };
    for (Case c :
         {Case{Vec2(150, 0), 0}, Case{Vec2(-150, 0), 0}, Case{Vec2(0, 150), 1}, Case{Vec2(0, -150), 1}}) {
        // Measured anew each round, while the piece is at rest in its starting pose.
        const Vec3 face = rig.FaceOnScreen();
        const Vec2 start(150, 400);  // far from the cube
        feed.PointerDown(start);
        world.Step(kFixed);
        feed.PointerMove(start + c.move);
        world.RunFrames(3, kFixed);
        const float moved = rig.FaceOnScreen()[c.axis] - face[c.axis];
        // The product is positive only if the face moved in the same direction as the finger, so
        // one check serves both signs.
        EXPECT_GT(moved * c.move[c.axis], 0.f) << "move " << c.move.x << "," << c.move.y;
        // A press beside the piece is no press for the spherical drag. The rotation comes from the
        // raw pointer, which is also why it eases back after release.
        EXPECT_FLOAT_EQ(rig.sphere.drag->position.x, 0.f);  // the tool stays put
        EXPECT_FLOAT_EQ(rig.sphere.drag->position.y, 0.f);
        feed.PointerUp(start + c.move);
        world.RunFrames(3, kFixed);
        // Let go: back where it stood.
        ExpectQuatNear(rig.piece->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0));
    }
}

TEST(RotateOnDragTest, AStrokeOnThePieceMovesTheToolWithTheFinger) {
    World world;
    PieceRig rig;
    auto& feed = world.GetInputFeed();
    const Vec2 start(500, 1000);  // on the cube
    feed.PointerDown(start);
    world.Step(kFixed);
    feed.PointerMove(start + Vec2(100, 0));
    world.RunFrames(3, kFixed);
    EXPECT_TRUE(rig.sphere.drag->IsValidDrag());
    // 100 pixels over a width of 1000 at sensitivity 1 put the tool at about 0.1.
    EXPECT_GT(rig.sphere.drag->position.x, 0.05f);
    // The piece follows the tool's place on the sphere, as on the spherical source.
    const Quat expected = Quaternion::Euler(0, rig.sphere.drag->position.x * 100.f, 0);
    ExpectQuatNear(rig.piece->GetTransform()->GetLocalRotation(), expected, 0.5f);
    feed.PointerUp(start + Vec2(100, 0));
    world.RunFrames(3, kFixed);
    ExpectQuatNear(rig.piece->GetTransform()->GetLocalRotation(), expected, 0.5f);
}

// The brush leans with the averaged finger speed (screen widths per second, both axes over the width):
// vertical speed about x, horizontal about y, each clamped to its own limit.
TEST(DragOnScreenTest, BrushTiltsAboutXForVerticalAndAboutYForHorizontalSpeed) {
    struct Case {
        Vec2 stepMove;  // pixels per physics step
        Vec3 tilt;      // expected Euler degrees
    };
    // 10 pixels in 0.02 s are 500 pixels per second, or 0.5 widths. The second row's 20 pixels
    // upwards make 1 width per second and 10 degrees; over the height it would be only 5.
    const Case cases[] = {{{10, 0}, {0, 5, 0}},  // 0.5 widths/s x 10
                          {{0, 20}, {10, 0, 0}},
                          {{-10, -20}, {-10, -5, 0}},
                          {{200, 0}, {0, 30, 0}}};  // 100 degrees asked, the y limit is 30
    for (const Case& c : cases) {
        World world;
        Screen::SetSize(1000, 2000);
        MainCamera(Vec3(0, 0, 0));
        GameObject* brush = GameObject::Create("Brush");
        brush->GetTransform()->SetPosition(Vec3(0, 0, 1));
        auto* d = GameObject::Create("Drag")->AddComponent<DragOnScreen>();
        d->brush = brush;
        d->teleportUnderFinger = true;
        // A lerp of 1 applies the whole tilt at once, leaving no smoothing to allow for.
        d->brushRotationLerp = 1.f;
        // The x limit bounds the tilt from vertical speed, the y limit the tilt from horizontal
        // speed.
        d->maxBrushVelocityRotation = Vec2(35, 30);
        auto& feed = world.GetInputFeed();
        Vec2 p(300, 800);
        feed.PointerDown(p);
        world.Step(kFixed);
        // Twenty equal moves let the averaged speed settle at the constant value. In the last case
        // the pointer leaves the screen, which doesn't matter because only the tilt is checked.
        for (int i = 0; i < 20; ++i) {
            p += c.stepMove;
            feed.PointerMove(p);
            world.Step(kFixed);
        }
        ExpectQuatNear(brush->GetTransform()->GetRotation(), Quaternion::Euler(c.tilt), 0.1f);
    }
}

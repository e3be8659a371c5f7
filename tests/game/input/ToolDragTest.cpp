// The syringe, sponge and cutting-stick drags: accumulated or per-frame positions, the press rule, the
// placement on the sphere, and the rotation control reading them.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/input/GameUIUtils.h"
#include "game/input/IceSculptingDrag.h"
#include "game/input/IceSpongeDrag.h"
#include "game/input/LipFillerDrag.h"
#include "game/input/RotateOnDrag.h"
#include "game/input/SphericalDrag.h"

using namespace engine;

namespace {

// Velocities are measured over this step, so a move of one unit in a single step reads as 60 units
// per second.
constexpr float kDt = 1.f / 60.f;

// Holds one drag component of type D in a world of its own and counts its events. D must offer
// center, OnDragged and OnValidDrag.
template <class D>
struct Rig {
    World world;
    D* drag = nullptr;
    GameObject* tip = nullptr;
    // Totals since construction: dragged counts OnDragged and idle counts OnValidDrag. Tests
    // compare against the running total or take a snapshot first.
    int dragged = 0, idle = 0;
    Rig() {
        // The width of 1000 is part of the expected numbers: with sensitivity 5, a move of 200
        // pixels gives 200 / 1000 * 5 = 1 unit. The height differs so that dividing by the wrong
        // side would show.
        Screen::SetSize(1000, 2000);
        tip = GameObject::Create("Tip");
        drag = GameObject::Create("Drag")->AddComponent<D>();
        drag->center = GameObject::Create("Centre")->GetTransform();
        // Both handlers capture this, so a rig has to stay where it was constructed.
        drag->OnDragged.Add([this] { ++dragged; });
        drag->OnValidDrag.Add([this] { ++idle; });
    }
    // Press, Move and Release each feed one pointer event and then step once, so one call is one
    // frame. The exact counts in the tests rely on that.
    void Press(Vec2 p) {
        world.GetInputFeed().PointerDown(p);
        world.Step(kDt);
    }
    void Move(Vec2 p) {
        world.GetInputFeed().PointerMove(p);
        world.Step(kDt);
    }
    void Release(Vec2 p) {
        world.GetInputFeed().PointerUp(p);
        world.Step(kDt);
    }
};

}  // namespace

TEST(ToolDragTest, AccumulatingDragsMoveByTheSensitivityPerScreenWidthAndClamp) {
    Rig<LipFillerDrag> rig;
    rig.drag->settings.dragSensitivity = 5.f;
    rig.Press(Vec2(500, 1000));
    EXPECT_EQ(rig.dragged, 1) << "the press itself is a drag frame";
    rig.Move(Vec2(700, 1000));  // a fifth of the width: one full unit
    EXPECT_NEAR(rig.drag->position.x, 1.f, 1e-5f);
    // From 0 to 1 in a sixtieth of a second: (0 - 1) * 60 = -60.
    EXPECT_NEAR(rig.drag->GetInstantVelocity().x, -60.f, 1e-2f) << "previous minus current, as the sphere's";
    // x would reach 2 and stops at 1. y gains 100 / 1000 * 5 = 0.5; divided by the height it would
    // be only 0.25.
    rig.Move(Vec2(900, 1100));  // further right is lost at the clamp; up counts by the width too
    EXPECT_FLOAT_EQ(rig.drag->position.x, 1.f);
    EXPECT_NEAR(rig.drag->position.y, 0.5f, 1e-5f);
    rig.Move(Vec2(900, 1100));  // no movement: still a drag frame, the position stays
    // One press and three moves, the motionless one included.
    EXPECT_EQ(rig.dragged, 4);
    EXPECT_NEAR(rig.drag->position.y, 0.5f, 1e-5f);
    EXPECT_EQ(rig.drag->DeltaPosition(), Vec2(0.f));
    rig.Release(Vec2(900, 1100));
    EXPECT_FALSE(rig.drag->IsValidDrag());
    EXPECT_EQ(rig.drag->GetInstantVelocity(), Vec2(0.f));
    EXPECT_GE(rig.idle, 1);
}

TEST(ToolDragTest, APressOverTheUIIsNeverADragUntilPressedAgainOutside) {
    Rig<LipFillerDrag> rig;
    // Everything above y = 1500 counts as UI. The hook must be in place before the press, since
    // where the press lands decides the whole gesture, even after the pointer has left the UI.
    GameUIUtils::hitTest = [](Vec2 p) { return p.y > 1500.f; };
    rig.Press(Vec2(500, 1800));
    rig.Move(Vec2(500, 1000));
    EXPECT_EQ(rig.dragged, 0);
    EXPECT_EQ(rig.drag->position, Vec2(0.f));
    rig.Release(Vec2(500, 1000));
    rig.Press(Vec2(500, 1000));
    rig.Move(Vec2(600, 1000));
    // The hook is shared by the whole program and would otherwise carry over into later tests.
    GameUIUtils::hitTest = nullptr;
    // Only the second gesture counts: its press and its move. The sensitivity is left at its
    // default here, so just the direction of x is checked.
    EXPECT_EQ(rig.dragged, 2);
    EXPECT_GT(rig.drag->position.x, 0.f);
}

TEST(ToolDragTest, TheCuttingStickReportsOnlyThisFramesMovementAndNothingWhileDisabled) {
    Rig<IceSculptingDrag> rig;
    rig.drag->go = rig.tip;
    rig.Press(Vec2(500, 1000));
    // The stick works in pixels: 0.4 to the right stays 0.4, while 10 down is clamped to -1.
    rig.Move(Vec2(500.4f, 990));
    EXPECT_NEAR(rig.drag->position.x, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.drag->position.y, -1.f) << "pixels, clamped";
    rig.Move(Vec2(500.4f, 990));
    EXPECT_EQ(rig.drag->position, Vec2(0.f)) << "replaced, not accumulated";
    EXPECT_EQ(rig.dragged, 3);
    rig.drag->disableDrag = true;
    // The idle total so far is not fixed by this test, so it is recorded and compared after the
    // disabled move and release.
    const int idle = rig.idle;
    rig.Move(Vec2(700, 990));
    rig.Release(Vec2(700, 990));
    EXPECT_EQ(rig.dragged, 3);
    EXPECT_EQ(rig.idle, idle) << "a disabled stick does nothing at all";
}

TEST(ToolDragTest, PlacementSitsOnTheSphereAndBlendsAboveOneActAsOne) {
    Rig<LipFillerDrag> rig;
    rig.drag->go = rig.tip;
    auto& s = rig.drag->settings;
    // With no translation and a base axis of -z, position zero must put the tip at distance 2
    // along that axis, at (0, 0, -2).
    s.distance = 2.f;
    s.translationAmount = 0.f;
    s.baseRotationAxis = Vec3(0, 0, -1);
    // A blend of 3 has to land exactly on the target in one call. Unclamped, it would carry the
    // tip past the second placement below.
    s.positionLerp = 3.f;
    rig.drag->position = Vec2(0.f, 0.f);
    rig.drag->RotateAndMoveGo();
    EXPECT_LT(Vector3::Distance(rig.tip->GetTransform()->GetPosition(), Vec3(0, 0, -2)), 1e-4f);
    // A horizontal drag turns about the up axis: position x = 0.5 with 100 degrees per unit is -50 degrees.
    rig.drag->position = Vec2(0.5f, 0.f);
    rig.drag->RotateAndMoveGo();
    const Vec3 expected = Quaternion::AngleAxis(-50.f, Vector3::Up()) * Vec3(0, 0, -2);
    EXPECT_LT(Vector3::Distance(rig.tip->GetTransform()->GetPosition(), expected), 1e-4f);
    EXPECT_LT(Quaternion::Angle(rig.tip->GetTransform()->GetRotation(),
                                rig.drag->ComputeBaseRotation(Vec2(0.5f, 0.f))),
              0.05f);
    // The tool drag and the spherical drag place alike.
    EXPECT_LT(Quaternion::Angle(rig.drag->ComputeBaseRotationAlign(Vec2(0.f, -0.2f)),
                                rig.drag->ComputeBaseRotation(Vec2(1.f, -1.f))),
              0.01f)
        << "zero counts as positive";
}

TEST(ToolDragTest, TheSpongeKeepsItsTiltOnVerticalDragsAndMovesItsSecondPointInDepth) {
    Rig<IceSpongeDrag> rig;
    rig.drag->go = rig.tip;
    GameObject* b = GameObject::Create("PointB", rig.tip->GetTransform());
    b->GetTransform()->SetLocalPosition(Vec3(0.1f, 0.2f, 1.f));
    rig.drag->pointB = b;
    rig.drag->pointBOffset = Vec2(0.5f, -0.5f);
    // pointB was assigned after the component had been added and enabled. Switching it off and on
    // lets it take the point's local depth, 1, as its origin.
    rig.drag->SetEnabled(false);
    rig.drag->SetEnabled(true);
    EXPECT_FLOAT_EQ(rig.drag->OriginCenterPosition(), 1.f);
    rig.drag->settings.dragSensitivity = 5.f;
    rig.Press(Vec2(500, 1000));
    rig.Move(Vec2(500, 1100));  // straight up: half a unit
    EXPECT_NEAR(rig.drag->position.y, 0.5f, 1e-5f);
    const Quat up = rig.tip->GetTransform()->GetRotation();
    EXPECT_LT(Quaternion::Angle(up, rig.drag->center->GetRotation()), 0.05f)
        << "no tilt from a vertical drag";
    // x goes from 0 to 1, so the depth is 1 + 0.5 = 1.5.
    rig.Move(Vec2(700, 1100));  // full right: pointB at origin + offset x
    EXPECT_NEAR(b->GetTransform()->GetLocalPosition().z, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b->GetTransform()->GetLocalPosition().x, 0.1f);
    // 400 pixels back are two units, from 1 to -1, and the depth becomes 1 - 0.5 = 0.5.
    rig.Move(Vec2(300, 1100));  // full left: offset y
    EXPECT_NEAR(b->GetTransform()->GetLocalPosition().z, 0.5f, 1e-4f);
}

TEST(ToolDragTest, TheRotationControlTurnsThePieceWithTheSyringesPositionWhileHeld) {
    World world;
    Screen::SetSize(1000, 2000);
    GameObject* piece = GameObject::Create("Piece");
    auto* rod = piece->AddComponent<RotateOnDrag>();
    rod->settings.rotationAmount = Vec2(-30, -20);
    rod->settings.rotationSlerp = 1.f;
    auto* drag = GameObject::Create("Syringe")->AddComponent<LipFillerDrag>();
    drag->settings.dragSensitivity = 5.f;
    rod->lipFillerDrag = drag;
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    world.RunFor(0.05f);
    feed.PointerMove(Vec2(600, 1000));
    world.RunFor(0.05f);
    // The angle below is derived from this position, so the test stops here if it is wrong.
    ASSERT_NEAR(drag->position.x, 0.5f, 1e-5f);
    const Vec3 e = Quaternion::EulerAngles(piece->GetTransform()->GetLocalRotation());
    // -0.5 * -20 = 10 degrees. DeltaAngle brings Euler angles reported near 360 back to small
    // signed ones.
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, e.y), 10.f, 0.1f) << "yaw = -x * amount.y";
}

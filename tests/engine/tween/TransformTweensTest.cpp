/*
 * Checks the tween makers that act on a Transform by stepping a real World and reading the
 * transform back. A test makes tweens on the box, lets world.RunFor or world.Step advance them,
 * and compares the result with what elapsed time, duration and ease should give. Runs meant to
 * finish go past the duration, such as 1.1 s for a 1 s tween, so rounding in the summed frame
 * deltas cannot leave a tween just short of its end. The tween system is not set up by hand: it is
 * there once a tween has been made, and plain queries leave it absent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

bool Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    return Vector3::Approximately(a, b, tol);
}

// Members initialise in declaration order, so the world exists before GameObject::Create runs, and
// go is set before tr is read from it. GoogleTest builds a fresh fixture for each test.
class TransformTweens : public testing::Test {
protected:
    World world;
    GameObject* go = GameObject::Create("Box");
    Transform* tr = go->GetTransform();
};

}  // namespace

TEST_F(TransformTweens, RunInTheWorldsTweenPhase) {
    DOMove(tr, Vec3(10, 0, 0), 1.f).SetEase(Ease::Linear);
    DOScale(tr, 2.f, 1.f).SetEase(Ease::OutBack);
    // Half of a linear 1 s move from 0 to 10 gives x = 5. The check below is looser than the
    // default because it reads a value in mid-flight.
    world.RunFor(0.5f, 0.1f);
    EXPECT_TRUE(Near(tr->GetPosition(), Vec3(5, 0, 0), 1e-3f));
    EXPECT_TRUE(Tweens::IsTweening(tr));
    world.RunFor(0.6f, 0.1f);
    EXPECT_TRUE(Near(tr->GetPosition(), Vec3(10, 0, 0)));
    EXPECT_TRUE(Near(tr->GetLocalScale(), Vec3(2.f)));
    EXPECT_FALSE(Tweens::IsTweening(tr));
    EXPECT_NE(world.FindSystem<TweenSystem>(), nullptr);
}

TEST_F(TransformTweens, AxesRotationsAndLookAt) {
    tr->SetPosition(Vec3(1, 2, 3));
    DOMoveY(tr, 5.f, 1.f);
    DOLocalRotate(tr, Vec3(0, 90, 0), 1.f);
    world.RunFor(1.1f, 0.1f);
    EXPECT_TRUE(Near(tr->GetPosition(), Vec3(1, 5, 3)));
    EXPECT_LT(Quaternion::Angle(tr->GetLocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    DORotateQuaternion(tr, Quaternion::Identity(), 0.5f);
    world.RunFor(0.6f, 0.1f);
    EXPECT_LT(Quaternion::Angle(tr->GetRotation(), Quaternion::Identity()), 0.01f);
    // The target is a point, not a direction: one unit towards -X from where the box stands, so
    // the forward axis must end at (-1, 0, 0).
    DOLookAt(tr, tr->GetPosition() + Vec3(-1, 0, 0), 0.5f);
    world.RunFor(0.6f, 0.1f);
    EXPECT_TRUE(Near(tr->Forward(), Vec3(-1, 0, 0), 1e-3f));
}

// From angles past 90 degrees, a rotation tween goes on about the same axis, locally and in the world,
// rather than from the flipped triple a quaternion would read back as.
TEST_F(TransformTweens, EulerRotationsStartFromTheAnglesLastSet) {
    Transform* stand = GameObject::Create("Stand")->GetTransform();
    stand->SetEulerAngles(Vec3(0, 30, 0));
    for (bool inWorld : {false, true}) {
        tr->SetParent(inWorld ? stand : nullptr, false);
        if (inWorld) {
            // The stand already turns by 30 about Y, so these world angles leave the box the same
            // pitch of -95 relative to its parent as the local pass sets.
            tr->SetEulerAngles(Vec3(-95, 30, 0));
            DORotate(tr, Vec3(-120, 30, 0), 1.f).SetEase(Ease::Linear);
        } else {
            tr->SetLocalEulerAngles(Vec3(-95, 0, 0));
            DOLocalRotate(tr, Vec3(-120, 0, 0), 1.f).SetEase(Ease::Linear);
        }
        // Takes the stand's yaw out of the comparison, so both passes can be measured against the
        // same pure X rotations.
        const Quat origin = inWorld ? Quaternion::Euler(0, 30, 0) : Quaternion::Identity();
        world.RunFor(0.55f, 0.1f);
        const Quat q = inWorld ? tr->GetRotation() : tr->GetLocalRotation();
        // Part way, on the short arc about X between the two ends.
        const float fromStart = Quaternion::Angle(q, origin * Quaternion::Euler(-95, 0, 0));
        const float toEnd = Quaternion::Angle(q, origin * Quaternion::Euler(-120, 0, 0));
        EXPECT_GT(fromStart, 1.f) << inWorld;
        EXPECT_GT(toEnd, 1.f) << inWorld;
        // The two angles add up to the whole 25 degrees (from -95 to -120) only on the direct arc
        // between the ends. Halfway that is 12.5 + 12.5; a detour about another axis would make
        // the sum larger. The exact time reached does not matter.
        EXPECT_NEAR(fromStart + toEnd, 25.f, 0.05f) << inWorld;
        world.RunFor(0.6f, 0.1f);
        const Quat end = inWorld ? tr->GetRotation() : tr->GetLocalRotation();
        EXPECT_LT(Quaternion::Angle(end, origin * Quaternion::Euler(-120, 0, 0)), 0.01f) << inWorld;
    }
}

// A punch towards +X from past 90 degrees swings that way (no bounce back past the start with elasticity 0)
// and comes back there; read from a flipped triple it would swing the other way.
TEST_F(TransformTweens, RotationPunchSwingsAboutTheAnglesLastSet) {
    tr->SetLocalEulerAngles(Vec3(-95, 0, 0));
    const Quat start = tr->GetLocalRotation();
    DOPunchRotation(tr, Vec3(10, 0, 0), 1.f, 2, 0.f);
    float most = 0.f;
    // Eleven frames of 0.1 s cover the 1 s punch and go past its end, with a check after every
    // frame.
    for (int i = 0; i < 11; ++i) {
        world.RunFor(0.1f, 0.1f);
        // Undoing the start rotation leaves just the swing since then. A turn by t about X takes
        // (0, 1, 0) to (0, cos t, sin t), so up.z carries the sign of the swing and up.x stays 0.
        const Vec3 up = Quaternion::Inverse(start) * tr->GetLocalRotation() * Vec3(0, 1, 0);
        EXPECT_NEAR(up.x, 0.f, 1e-4f) << i;  // about X only
        EXPECT_GT(up.z, -1e-4f) << i;        // and only towards +X
        most = std::max(most, up.z);
    }
    // Guards against a punch that never moves, which would pass the checks in the loop. A sine of
    // 0.05 is a swing of about 2.9 degrees.
    EXPECT_GT(most, 0.05f);
    EXPECT_LT(Quaternion::Angle(tr->GetLocalRotation(), start), 0.01f);
}

TEST_F(TransformTweens, PunchJumpAndShakeEndWhereTheyStarted) {
    tr->SetLocalScale(Vec3(1.f));
    DOPunchScale(tr, Vec3(0.3f), 0.5f, 10, 1.f);
    DOShakePosition(tr, 0.5f, 0.2f);
    world.RunFor(0.6f, 0.05f);
    EXPECT_TRUE(Near(tr->GetLocalScale(), Vec3(1.f)));
    EXPECT_TRUE(Near(tr->GetLocalPosition(), Vec3(0.f)));
    // Unlike the punch and the shake, the jump ends at its target: two hops of height 1 in 0.5 s,
    // landing back at y = 0.
    DOJump(tr, Vec3(3, 0, 0), 1.f, 2, 0.5f);
    world.RunFor(0.6f, 0.05f);
    EXPECT_TRUE(Near(tr->GetPosition(), Vec3(3, 0, 0)));
}

TEST_F(TransformTweens, UnscaledKeepsGoingUnderTimeScaleZero) {
    Time::SetTimeScale(0.f);
    // SetUpdate(true) puts the move on real time. The scale tween below lacks it, so it must not
    // advance at all and the scale stays 1.
    DOMove(tr, Vec3(1, 0, 0), 0.5f).SetUpdate(true).SetEase(Ease::Linear);
    DOScale(tr, 3.f, 0.5f);
    world.RunFor(1.f, 0.1f);
    EXPECT_TRUE(Near(tr->GetPosition(), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(tr->GetLocalScale(), Vec3(1.f)));
    // The scale is set through a static call, not on this fixture's world, so it is put back here.
    // EXPECT checks do not leave the test early, so this line is reached.
    Time::SetTimeScale(1.f);
}

TEST_F(TransformTweens, DestroyingTheObjectKillsItsTweens) {
    bool completed = false;
    Tween t = DOMove(tr, Vec3(5, 0, 0), 1.f).OnComplete([&] { completed = true; });
    world.RunFor(0.2f, 0.1f);
    Destroy(go);
    // Long enough for the 1 s move to have completed had it survived, so the unset flag shows a
    // kill and not merely an unfinished tween.
    world.RunFor(2.f, 0.1f);  // the object is freed meanwhile
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TransformTweens, KillAndCompleteByTransform) {
    bool completed = false;
    DOMove(tr, Vec3(5, 0, 0), 1.f).OnComplete([&] { completed = true; });
    // No frame has run yet: completing jumps straight to the end value and runs OnComplete within
    // the call. The result counts the tweens affected.
    EXPECT_EQ(DOComplete(tr), 1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Near(tr->GetPosition(), Vec3(5, 0, 0)));
    DOMove(tr, Vec3(0.f), 1.f);
    world.RunFor(0.3f, 0.1f);
    // Returns 1 and not 2, since the move completed above is no longer alive. A kill leaves the
    // position where the last frame put it.
    EXPECT_EQ(DOKill(tr), 1);
    Vec3 held = tr->GetPosition();
    world.RunFor(1.f, 0.1f);
    EXPECT_TRUE(Near(tr->GetPosition(), held));
    EXPECT_FALSE(DOMove(nullptr, Vec3(1.f), 1.f).IsActive());
}

TEST_F(TransformTweens, QueriesDoNotCreateTheTweenSystem) {
    EXPECT_FALSE(Tweens::IsTweening(tr));
    EXPECT_EQ(Tweens::Kill(tr), 0);
    EXPECT_EQ(world.FindSystem<TweenSystem>(), nullptr);
}

namespace {
// Starts a tween from inside a frame, as game code does.
struct Starter : Component {
    std::function<void()> action;
    void Update() override {
        if (action) action();
        // Makes the action run once. Without this, each later frame would start another set of
        // tweens. It is cleared after the call returns, so the function is not destroyed while it
        // runs.
        action = nullptr;
    }
};
}  // namespace

TEST_F(TransformTweens, TweensMadeInAFrameStartOnTheNextOne) {
    auto* starter = go->AddComponent<Starter>();
    int fired = 0;
    // A value the move from 0 to 1 never produces, so it tells "not updated yet" from "updated at
    // x = 0".
    float seen = -1.f;
    starter->action = [&] {
        Tweens::DelayedCall(0.f, [&] { ++fired; });
        DOMoveX(tr, 1.f, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { seen = tr->GetPosition().x; });
    };
    world.Step(0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(seen, -1.f);
    world.Step(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(seen, 0.2f, 1e-4f);  // the first advance uses that next frame's delta
    // Made between frames (as in a test or a loader): runs in the very next frame.
    DOMoveY(tr, 1.f, 0.5f).SetEase(Ease::Linear);
    // One delta of 0.1 s out of 0.5 s gives y = 0.2 at once, with no frame of waiting as for
    // tweens made inside Update.
    world.Step(0.1f);
    EXPECT_NEAR(tr->GetPosition().y, 0.2f, 1e-4f);
}

TEST_F(TransformTweens, EachAxisTweenMovesOnlyItsAxis) {
    GameObject* parent = GameObject::Create("Shelf");
    // The offset parent keeps world and local values apart: a world move to x = 7 means a local x
    // of -93, so a maker using the wrong space fails.
    parent->GetTransform()->SetPosition(Vec3(100, 100, 100));
    tr->SetParent(parent->GetTransform(), false);
    struct Case {
        const char* name;
        Tween (*make)(Transform*, float, float);
        Vec3 (Transform::*read)() const;
        Vec3 expected;
    };
    const Case cases[] = {
        {"DOMoveX", DOMoveX, &Transform::GetPosition, Vec3(7, 100, 100)},
        {"DOMoveY", DOMoveY, &Transform::GetPosition, Vec3(100, 7, 100)},
        {"DOMoveZ", DOMoveZ, &Transform::GetPosition, Vec3(100, 100, 7)},
        {"DOLocalMoveX", DOLocalMoveX, &Transform::GetLocalPosition, Vec3(7, 0, 0)},
        {"DOLocalMoveY", DOLocalMoveY, &Transform::GetLocalPosition, Vec3(0, 7, 0)},
        {"DOLocalMoveZ", DOLocalMoveZ, &Transform::GetLocalPosition, Vec3(0, 0, 7)},
        {"DOScaleX", DOScaleX, &Transform::GetLocalScale, Vec3(7, 1, 1)},
        {"DOScaleY", DOScaleY, &Transform::GetLocalScale, Vec3(1, 7, 1)},
        {"DOScaleZ", DOScaleZ, &Transform::GetLocalScale, Vec3(1, 1, 7)},
    };
    for (const Case& c : cases) {
        // Every case starts from local zero and unit scale. The 0.3 s run outlasts the 0.2 s
        // tween, so nothing from one case writes during the next.
        tr->SetLocalPosition(Vec3(0));
        tr->SetLocalScale(Vec3(1));
        c.make(tr, 7.f, 0.2f);
        world.RunFor(0.3f, 0.1f);
        EXPECT_TRUE(Near((tr->*c.read)(), c.expected)) << c.name;
    }
}

TEST_F(TransformTweens, NoTransformGivesADeadTween) {
    const Tween made[] = {
        DOMove(nullptr, Vec3(1), 1.f),
        DOMoveX(nullptr, 1.f, 1.f),
        DOLocalMove(nullptr, Vec3(1), 1.f),
        DOLocalMoveY(nullptr, 1.f, 1.f),
        DOScale(nullptr, 2.f, 1.f),
        DOScaleZ(nullptr, 2.f, 1.f),
        DORotate(nullptr, Vec3(0, 90, 0), 1.f),
        DOLocalRotate(nullptr, Vec3(0, 90, 0), 1.f),
        DORotateQuaternion(nullptr, Quaternion::Identity(), 1.f),
        DOLocalRotateQuaternion(nullptr, Quaternion::Identity(), 1.f),
        DOLookAt(nullptr, Vec3(1, 0, 0), 1.f),
        DOPunchPosition(nullptr, Vec3(1), 1.f),
        DOPunchScale(nullptr, Vec3(1), 1.f),
        DOPunchRotation(nullptr, Vec3(1), 1.f),
        DOShakePosition(nullptr, 1.f),
        DOShakeRotation(nullptr, 1.f),
        DOShakeScale(nullptr, 1.f),
        DOJump(nullptr, Vec3(1), 1.f, 1, 1.f),
        DOLocalJump(nullptr, Vec3(1), 1.f, 1, 1.f),
    };
    for (size_t i = 0; i < std::size(made); ++i)
        EXPECT_FALSE(made[i].IsActive()) << "maker " << i;
    // Runs frames as well, since a tween wrongly kept for a null transform would first use it
    // during an update.
    world.RunFor(0.2f, 0.1f);
}

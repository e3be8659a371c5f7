/*
 * Checks the helpers that create objects, edit transforms and layers, cast rays, wait in
 * coroutines and pose animations, each in a fresh world owned by the fixture. Removal and waiting
 * depend on time passing, so those tests step the world by hand before looking at the result.
 * Vectors are compared per axis with a small tolerance, because rotations and parent offsets leave
 * rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "foundation/core/ObjectUtil.h"
#include "foundation/core/RayUtil.h"
#include "foundation/core/TransformRotate.h"
#include "foundation/core/TransformUtil.h"
#include "foundation/core/WaitUtil.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Core;
using engine::GameObject;
using engine::Vec3;

namespace {

// An empty component type of its own, so a count or lookup of it sees just what these tests added.
class Marker : public engine::Component {};

class ObjectUtilTest : public ::testing::Test {
protected:
    engine::World world;
};

void ExpectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

TEST_F(ObjectUtilTest, GetOrAddAddsOnce) {
    GameObject* go = GameObject::Create("A");
    Marker* m = ObjectUtil::GetOrAddComponent<Marker>(go);
    EXPECT_EQ(ObjectUtil::GetOrAddComponent<Marker>(go), m);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(ObjectUtil::GetOrAddComponent<Marker>(static_cast<GameObject*>(nullptr)), nullptr);
    // The removal is checked after a step, since the component need not be gone when the call
    // returns.
    ObjectUtil::RemoveComponent<Marker>(go);
    world.Step(0.02f);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
}

// The parent stands at x 10 so that the placement rules give different results. Local keeps (1, 2,
// 3) as an offset from the parent, which is x 11 in the world. World keeps (1, 2, 3) as the final
// position. Reset drops the template's position and its scale of 2.
TEST_F(ObjectUtilTest, InstantiateByPlacementRule) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition(Vec3(10, 0, 0));
    GameObject* templ = GameObject::Create("Template");
    templ->GetTransform()->SetLocalPosition(Vec3(1, 2, 3));
    templ->GetTransform()->SetLocalScale(Vec3(2, 2, 2));

    GameObject* local = ObjectUtil::Instantiate(templ, parent->GetTransform(), StayOption::Local);
    ExpectVec(local->GetTransform()->GetLocalPosition(), Vec3(1, 2, 3));
    GameObject* worldCopy = ObjectUtil::Instantiate(templ, parent->GetTransform(), StayOption::World);
    ExpectVec(worldCopy->GetTransform()->GetPosition(), Vec3(1, 2, 3));
    GameObject* reset = ObjectUtil::Instantiate(templ, parent->GetTransform(), StayOption::Reset);
    ExpectVec(reset->GetTransform()->GetLocalPosition(), Vec3(0, 0, 0));
    ExpectVec(reset->GetTransform()->GetLocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(ObjectUtil::Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
}

TEST_F(ObjectUtilTest, InstantiateOfAComponentNeedsIt) {
    GameObject* templ = GameObject::Create("Template");
    EXPECT_EQ(ObjectUtil::InstantiateComponent<Marker>(templ), nullptr);
    // The template lacks the component, so it is added to the copy. The template itself is not the
    // object returned.
    Marker* made = ObjectUtil::InstantiateOrCreateComponent<Marker>(templ);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetGameObject(), templ);

    GameObject* parent = GameObject::Create("Parent");
    // A path that leads nowhere still yields an empty object under the parent, while plain
    // Instantiate below returns null for such a path.
    GameObject* empty = ObjectUtil::InstantiateOrCreate("no/such/template", parent->GetTransform());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_EQ(ObjectUtil::Instantiate("no/such/template"), nullptr);
}

TEST_F(ObjectUtilTest, CoordinateEdits) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition(Vec3(5, 5, 5));
    // A quarter turn about y makes the parent's z axis differ from the world's. Without it a
    // helper that mixed up local and world space could still pass.
    parent->GetTransform()->SetEulerAngles(Vec3(0, 90, 0));
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    engine::Transform* t = child->GetTransform();
    const Vec3 before = t->GetPosition();
    TransformUtil::AddPosZ(t, 2.f);
    // Each world edit changes a single world axis, so the z shift of 2 is still there after x
    // moves by 1.
    ExpectVec(t->GetPosition(), before + Vec3(0, 0, 2));
    TransformUtil::AddPosX(t, 1.f);
    ExpectVec(t->GetPosition(), before + Vec3(1, 0, 2));
    TransformUtil::SetPosY(t, -1.f);
    EXPECT_NEAR(t->GetPosition().y, -1.f, 1e-4);
    // Taken again here because the world edits above have also changed the local position.
    const Vec3 local = t->GetLocalPosition();
    TransformUtil::AddLocalPosZ(t, 3.f);
    ExpectVec(t->GetLocalPosition(), local + Vec3(0, 0, 3));
    TransformUtil::SetLocalPosX(t, 7.f);
    EXPECT_NEAR(t->GetLocalPosition().x, 7.f, 1e-4);
    TransformUtil::Reset(t);
    ExpectVec(t->GetLocalPosition(), Vec3(0.f));
}

TEST_F(ObjectUtilTest, LayersAndChildren) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->GetTransform());
    GameObject* grandchild = GameObject::Create("Grand", child->GetTransform());
    // SetChildLayer goes down through grandchildren but leaves the object it is called on at layer
    // 0. The Self variant below includes that object.
    TransformUtil::SetChildLayer(root->GetTransform(), 5);
    EXPECT_EQ(root->GetLayer(), 0);
    EXPECT_EQ(child->GetLayer(), 5);
    EXPECT_EQ(grandchild->GetLayer(), 5);
    TransformUtil::SetSelfAndChildLayer(root->GetTransform(), 3);
    EXPECT_EQ(root->GetLayer(), 3);
    EXPECT_EQ(grandchild->GetLayer(), 3);
    GameObject::Create("Second", root->GetTransform());
    TransformUtil::RemoveAllChildren(root->GetTransform());
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 2);  // still there until the end of the frame
    world.Step(0.02f);
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 0);
}

TEST_F(ObjectUtilTest, RaysAndPlanes) {
    const engine::Ray ray(Vec3(0, 0, -10), Vec3(0, 0, 1));
    // The ray starts at z -10 and runs along +z, so it meets the plane z = 0 after 10 units, at
    // the origin.
    ExpectVec(RayUtil::GetWorldPosByZ(ray, 0.f), Vec3(0, 0, 0));
    // The ray has no x movement and never reaches x = 1. The distance is a division by zero, and
    // the result is not finite, so callers have to test for that before using the point.
    const Vec3 parallel = RayUtil::GetWorldPosByX(ray, 1.f);
    EXPECT_FALSE(std::isfinite(parallel.x) && std::isfinite(parallel.z));

    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    camGo->GetTransform()->SetPosition(Vec3(0, 0, -10));
    // Camera and target coincide, so there is no direction to normalize. A zero vector is expected
    // instead of NaN.
    const engine::Ray toSelf = RayUtil::GetRayByWorldPos(cam, Vec3(0, 0, -10));
    ExpectVec(toSelf.direction, Vec3(0.f));
    const engine::Ray toTarget = RayUtil::GetRayByWorldPos(cam, Vec3(0, 0, 10));
    ExpectVec(toTarget.direction, Vec3(0, 0, 1));

    GameObject* box = GameObject::Create("Box");
    box->AddComponent<engine::BoxCollider>();
    // Both casts start at the camera, one aimed at a world point and one through the middle of the
    // viewport, (0.5, 0.5), and both reach the box.
    EXPECT_NE(RayUtil::RaycastByWorldPos(cam, Vec3(0, 0, 0)), nullptr);
    EXPECT_NE(RayUtil::RaycastByViewPort(cam, Vec3(0.5f, 0.5f, 0)), nullptr);
    box->SetLayer(2);  // ignore-raycast layer is left out by default
    EXPECT_EQ(RayUtil::RaycastByWorldPos(cam, Vec3(0, 0, 0)), nullptr);
}

namespace {
class WaitHost : public engine::Component {};
}  // namespace

// Four waits run side by side, and their counters are read between steps to see when each fires.
// The counters are also read later to catch an action that runs twice.
TEST_F(ObjectUtilTest, WaitsRunTheirActionOnce) {
    auto* host = GameObject::Create("Host")->AddComponent<WaitHost>();
    int frames = 0, zero = 0, timed = 0, until = 0;
    bool flag = false;
    host->StartCoroutine(WaitUtil::WaitForFrame(2, [&] { ++frames; }));
    host->StartCoroutine(WaitUtil::WaitForFrame(0, [&] { ++zero; }));
    host->StartCoroutine(WaitUtil::WaitForTime(0.1f, [&] { ++timed; }));
    host->StartCoroutine(WaitUtil::WaitUntil([&] { return flag; }, [&] { ++until; }));
    // A wait of 0 frames runs its action inside StartCoroutine, before the world has stepped at
    // all.
    EXPECT_EQ(zero, 1);
    world.Step(0.02f);
    // A wait of 2 frames does nothing on the first step and fires on the second.
    EXPECT_EQ(frames, 0);
    world.Step(0.02f);
    EXPECT_EQ(frames, 1);
    world.RunFor(0.2f, 0.02f);
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(until, 0);
    // The condition is polled while the world steps, so the action follows on the next step and
    // not at the moment the flag changes.
    flag = true;
    world.Step(0.02f);
    EXPECT_EQ(until, 1);
    EXPECT_EQ(frames, 1);
}

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/core/AnimationUtil.h"

TEST_F(ObjectUtilTest, SamplingPosesWithoutRunning) {
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName("slide");
    // The curve runs from 0 at time 0 to 10 at time 1, so x is ten times the sampled time.
    clip->curves.push_back({"", "Transform", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 1, 10)});
    GameObject* go = GameObject::Create("Animated");
    auto* animation = go->AddComponent<engine::Animation>();
    // Automatic play is off, so any movement seen below comes from Sample and not from the clip
    // running.
    animation->playAutomatically = false;
    animation->clip = clip.get();
    animation->AddClip(clip.get(), "slide");
    ASSERT_NE(AnimationUtil::GetAnimState(animation), nullptr);
    EXPECT_EQ(AnimationUtil::GetAnimState(animation, "other"), nullptr);

    AnimationUtil::Sample(animation, 0.5f);
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().x, 5.f, 1e-3);
    // Five frames later x is still 5: sampling sets the pose once and does not leave the animation
    // playing.
    world.RunFrames(5);
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().x, 5.f, 1e-3);
    AnimationUtil::Sample(animation, 0.25f, "slide", true);
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().x, 2.5f, 1e-3);
    // An unknown clip name leaves the last pose in place, so x stays at 2.5 instead of going back
    // to the start.
    AnimationUtil::Sample(animation, 0.9f, "other");
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().x, 2.5f, 1e-3);
}

#include "engine/input/Input.h"

TEST_F(ObjectUtilTest, TransformRotateSpinsOnlyWhileRIsHeld) {
    GameObject* go = GameObject::Create("Spinner");
    auto* spin = go->AddComponent<TransformRotate>();
    spin->speed = 90.f;
    world.Step(0.1f);
    EXPECT_NEAR(go->GetTransform()->GetEulerAngles().y, 0.f, 1e-3);
    world.GetInputFeed().KeyDown(engine::Key::R);
    // At 90 degrees per second a step of 0.1 s turns the object by 9 degrees. The step before the
    // key press and the one after its release must add nothing.
    world.Step(0.1f);
    EXPECT_NEAR(go->GetTransform()->GetEulerAngles().y, 9.f, 1e-2);
    world.GetInputFeed().KeyUp(engine::Key::R);
    world.Step(0.1f);
    EXPECT_NEAR(go->GetTransform()->GetEulerAngles().y, 9.f, 1e-2);
    // With the axis set to Non the key is held but nothing turns. A further step of rotation would
    // have given 18.
    spin->axis = TransformRotate::AroundAxis::Non;
    world.GetInputFeed().KeyDown(engine::Key::R);
    world.Step(0.1f);
    EXPECT_NEAR(go->GetTransform()->GetEulerAngles().y, 9.f, 1e-2);
}

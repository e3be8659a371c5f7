/*
 * Checks how camera poses are captured, mixed, applied and tweened, and how the helpers that fit
 * or copy a field of view behave. A pose travels as a CameraSettings record: it is captured from a
 * camera or read from JSON, blended with another record, then written back to a camera. Lens
 * values missing from a record must not disturb the camera, and several tests guard that rule. The
 * cases that depend on time step a local World by hand, which has to exist before the objects are
 * created.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/stage/CameraSettings.h"

#include "game/stage/AutoZoomCamera.h"
#include "game/stage/CameraBlender.h"
#include "game/stage/CanvasMainCamera.h"
#include "game/stage/CopyFov.h"
#include "game/stage/FollowMainCamera.h"

using namespace engine;

// Each angle moves by its shortest difference: 350 to 10 is +20, so halfway is 360, and 10 to 350
// is -20, so halfway is 0. The result is not wrapped, hence 360 and not 0 for x. The exact half
// turn from 0 to 180 goes upwards, to 90.
TEST(CameraBlendTest, AnglesTakeTheShortWayRound) {
    const Vec3 r = CameraBlender::LerpAngles(Vec3(350, 10, 0), Vec3(10, 350, 180), 0.5f);
    EXPECT_NEAR(r.x, 360.f, 1e-4f);  // through 0, not 180
    EXPECT_NEAR(r.y, 0.f, 1e-4f);
    EXPECT_NEAR(r.z, 90.f, 1e-4f);
}

TEST(CameraBlendTest, FactorIsClamped) {
    CameraSettings a, b, r;
    a.position = Vec3(0);
    b.position = Vec3(2, 0, 0);
    a.fov = 40;
    b.fov = 60;
    // Factors outside 0 to 1 give the nearer end: 1.5 yields all of b, -0.5 all of a. Only 0.5
    // really mixes, to x 1 and a field of view of 50.
    for (auto [t, x, fov] :
         {std::tuple{1.5f, 2.f, 60.f}, std::tuple{-0.5f, 0.f, 40.f}, std::tuple{0.5f, 1.f, 50.f}}) {
        CameraBlender::LerpSettings(a, b, r, t);
        EXPECT_FLOAT_EQ(r.position.x, x);
        EXPECT_FLOAT_EQ(r.fov, fov);
    }
}

TEST(CameraBlendTest, CaptureAndApplyRoundTripAndZeroKeepsTheCameraValue) {
    World world;
    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    go->GetTransform()->SetPosition(Vec3(1, 2, 3));
    go->GetTransform()->SetRotation(Quaternion::Euler(-20, 30, 0));
    cam->SetFieldOfView(45);
    CameraSettings s = CameraBlender::CaptureSettings(cam);
    // The pitch set as -20 is captured as 340, the same angle counted from 0 to 360.
    EXPECT_NEAR(s.rotation.x, 340.f, 1e-3f);
    EXPECT_FLOAT_EQ(s.fov, 45.f);
    go->GetTransform()->SetPosition(Vec3(0));
    // A zero field of view in a record means "leave the camera's". The camera is moved on to 70
    // below, so neither the captured 45 nor the zero may come back.
    s.fov = 0.f;
    s.zNear = -1.f;
    cam->SetFieldOfView(70);
    CameraBlender::ApplySettings(s, cam, false);
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 70.f);
    EXPECT_NEAR(glm::length(go->GetTransform()->GetPosition() - Vec3(1, 2, 3)), 0.f, 1e-5f);
    // Rotations are compared by the angle between them, since the record holds 340 where the
    // original was built from -20.
    EXPECT_LT(Quaternion::Angle(go->GetTransform()->GetRotation(), Quaternion::Euler(-20, 30, 0)), 0.01f);
}

TEST(CameraBlendTest, ARecordWithoutLensValuesKeepsTheCamerasOwn) {
    World world;
    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(35);
    cam->SetNearClipPlane(0.05f);
    cam->SetFarClipPlane(80);
    CameraSettings authored;
    // The record names a position and a rotation but no lens values, so what it holds for the lens
    // has to count as unset.
    ASSERT_TRUE(engine::Reflection::FromJson(
        authored, engine::Json::parse(
                      R"({"position": {"x": 0, "y": 1, "z": -3}, "rotation": {"x": 10, "y": 0, "z": 0}})")));
    CameraBlender::ApplySettings(authored, cam, false);
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 35.f);
    EXPECT_FLOAT_EQ(cam->GetNearClipPlane(), 0.05f);
    EXPECT_FLOAT_EQ(cam->GetFarClipPlane(), 80.f);
    EXPECT_NEAR(go->GetTransform()->GetPosition().y, 1.f, 1e-5f);

    // Blending from the captured pose to such a record keeps the lens all the way.
    go->GetTransform()->SetPosition(Vec3(0));
    const CameraSettings start = CameraBlender::CaptureSettings(cam);
    CameraSettings r;
    // The ends matter as much as the middle: at t = 1 the result is wholly the authored record,
    // yet the lens must still be the captured one. Both directions are tried, so an unset value
    // may stand on either side.
    for (float t : {0.f, 0.5f, 1.f}) {
        CameraBlender::LerpSettings(start, authored, r, t);
        EXPECT_FLOAT_EQ(r.fov, 35.f) << t;
        EXPECT_FLOAT_EQ(r.zFar, 80.f) << t;
        CameraBlender::LerpSettings(authored, start, r, t);
        EXPECT_FLOAT_EQ(r.zNear, 0.05f) << t;
    }
}

TEST(CameraBlendTest, TweenMovesTheCameraToTheEndPose) {
    World world;
    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    // b starts as a copy of a, so position and field of view are the only things the tween
    // changes.
    CameraSettings a = CameraBlender::CaptureSettings(cam), b = a;
    b.position = Vec3(0, 0, 5);
    b.fov = 30;
    CameraBlender::TweenSettings(cam, a, b, 0.5f, 0.f, Ease::Linear, go);
    world.RunFor(0.25f);
    // Linear easing puts z near 2.5 after half the time. The wide bounds allow for whole frames,
    // and 0.65 s in total is well past the 0.5 s end.
    EXPECT_GT(go->GetTransform()->GetPosition().z, 1.f);
    EXPECT_LT(go->GetTransform()->GetPosition().z, 4.f);
    world.RunFor(0.4f);
    EXPECT_NEAR(go->GetTransform()->GetPosition().z, 5.f, 1e-4f);
    EXPECT_NEAR(cam->GetFieldOfView(), 30.f, 1e-4f);
}

TEST(CameraBlendTest, AutoZoomFitsTheBoxUpToTheLimit) {
    World world;
    GameObject* camGo = GameObject::Create("Cam");
    Camera* cam = camGo->AddComponent<Camera>();
    struct Case {
        float size, fov;
    };
    // The fit uses the distance to the box's centre: size 2 at distance 2 gives 2 * atan(1 / 2) =
    // 53.13 degrees. Size 10 would need 2 * atan(5 / 2), about 136, and is held at 60.
    for (Case c : {Case{2.f, 53.1301f}, Case{10.f, 60.f}}) {
        GameObject* root = GameObject::Create("Root");
        GameObject* box = GameObject::Create("Box", root->GetTransform());
        box->GetTransform()->SetPosition(Vec3(0, 0, 2));
        box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube(Vec3(c.size)));
        box->AddComponent<MeshRenderer>();
        Bounds b;
        EXPECT_NEAR(AutoZoomCamera::GetFov(cam, root, false, false, b), c.fov, 1e-3f);
        EXPECT_NEAR(b.Size().x, c.size, 1e-4f);
        // The box goes with its root, so the next case starts from a scene without it.
        DestroyImmediate(root);
    }
    Bounds b;
    // Without a camera the answer is 0; with a camera but nothing to measure, it is the camera's
    // own field of view.
    EXPECT_FLOAT_EQ(AutoZoomCamera::GetFov(nullptr, camGo, false, false, b), 0.f);
    cam->SetFieldOfView(33.f);
    EXPECT_FLOAT_EQ(AutoZoomCamera::GetFov(cam, GameObject::Create("Empty"), true, false, b), 33.f);
}

TEST(CameraBlendTest, CopyFovFollowsItsPoseOnlyForHalfASecond) {
    World world;
    Camera* src = GameObject::Create("Src")->AddComponent<Camera>();
    Camera* dst = GameObject::Create("Dst")->AddComponent<Camera>();
    GameObject* pose = GameObject::Create("Pose");
    auto* copy = GameObject::Create("Rig")->AddComponent<CopyFov>();
    copy->source = src;
    copy->destination = dst;
    copy->originTrans = pose->GetTransform();
    src->SetFieldOfView(42.f);
    pose->GetTransform()->SetLocalPosition(Vec3(1, 0, 0));
    world.RunFor(0.2f);
    EXPECT_FLOAT_EQ(dst->GetFieldOfView(), 42.f);
    EXPECT_EQ(copy->GetTransform()->GetLocalPosition(), Vec3(1, 0, 0));
    // This brings the total to 0.7 s, past the half second in which the pose is followed. The
    // pose's later move to x 2 is therefore ignored, while the field of view is still copied from
    // the source.
    world.RunFor(0.5f);
    pose->GetTransform()->SetLocalPosition(Vec3(2, 0, 0));
    src->SetFieldOfView(50.f);
    world.RunFor(0.1f);
    EXPECT_EQ(copy->GetTransform()->GetLocalPosition(), Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(dst->GetFieldOfView(), 50.f);
}

/*
 * Checks a camera's conversions between world, viewport and screen space, its rays and matrices,
 * and the sizing of a window. The fixture puts a tagged camera at (0, 1, -10) on a 540 x 960
 * screen; the tests then change its lens, rotation, rect or target and compare points. Known
 * points pin the conventions: screen y grows upwards from the bottom edge, and a screen point's z
 * is its depth along the camera's forward axis in world units. Round trips check that the inverse
 * conversions undo the forward ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The world is a member, so it exists before SetUp creates objects. The fixture never deletes go
// or cam, which are plain pointers. The screen size is static and outlives a test: one test below
// leaves it at 1080 x 1920, so SetUp has to set it again.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        go->GetTransform()->SetPosition(Vec3(0, 1, -10));
    }
    World world;
    GameObject* go = nullptr;
    Camera* cam = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// Main() depends on the tag and the enabled flag as they are at the time of the call. Losing
// either one gives null, and enabling the camera again brings it back without tagging it again.
TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::Main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), cam);
    go->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, PerspectiveKnownPoints) {
    cam->SetFieldOfView(90.f);  // tan(45) = 1: at depth d the half height is d
    const float aspect = 540.f / 960.f;
    struct Case {
        Vec3 world, screen;
    };
    // World z 0 is depth 10 and z -5 is depth 5. In the last row the half width at depth 5 is 5 *
    // 0.5625 = 2.8125 and x is half of that, so 270 + 135 = 405; y is 2.5 above the camera out of
    // 5, so 480 + 240 = 720.
    const Case cases[] = {
        {{0, 1, 0}, {270, 480, 10}},                 // straight ahead: screen centre
        {{0, 11, 0}, {270, 960, 10}},                // top edge
        {{0, -9, 0}, {270, 0, 10}},                  // bottom edge
        {{10 * aspect, 1, 0}, {540, 480, 10}},       // right edge
        {{-5 * aspect, 1, -5}, {0, 480, 5}},         // left edge, closer
        {{2.5f * aspect, 3.5f, -5}, {405, 720, 5}},  // half way up and right at depth 5
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, RoundTripsUnderRotationAndViewportRect) {
    go->GetTransform()->SetRotation(Quaternion::Euler(Vec3(20, -35, 10)));
    cam->SetRect(Rect(0.25f, 0.1f, 0.5f, 0.5f));
    cam->SetFieldOfView(50.f);
    const Vec3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4, 6, 1}, {0.5f, 0.5f, -3}};
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        cam->SetOrthographicSize(3.f);
        for (const Vec3& p : points) {
            // The tolerances follow the units: world points may be off by 2e-3, pixels by 1e-2,
            // viewport fractions by only 1e-5.
            const Vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
            const Vec3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-3f);
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f);
            ExpectNear(cam->ScreenToViewportPoint(s), v, 1e-5f);
        }
    }
    // The viewport's corners land on the pixel rect's corners.
    const Rect pr = cam->GetPixelRect();
    // The rect is in fractions of the screen: 0.25 * 540 = 135, 0.1 * 960 = 96, and half the
    // screen is 270 x 480. The far corner is therefore (135 + 270, 96 + 480) = (405, 576).
    EXPECT_FLOAT_EQ(pr.x, 135.f);
    EXPECT_FLOAT_EQ(pr.y, 96.f);
    EXPECT_FLOAT_EQ(pr.width, 270.f);
    ExpectNear(cam->ViewportToScreenPoint(Vec3(1, 1, 2)), Vec3(405, 576, 2));
}

TEST_F(CameraTest, OrthographicScalesByHalfHeight) {
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5.f);
    // The size is half the visible height, so 5 units span 480 pixels, or 96 pixels a unit. Depth
    // moves only z: the second point is at depth 13 and still lands on the right edge.
    ExpectNear(cam->WorldToScreenPoint(Vec3(0, 6, 0)), Vec3(270, 960, 10));
    ExpectNear(cam->WorldToScreenPoint(Vec3(5 * 540.f / 960.f, 1, 3)), Vec3(540, 480, 13));
    ExpectNear(cam->ScreenToWorldPoint(Vec3(0, 0, 1)), Vec3(-5 * 540.f / 960.f, -4, -9));
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndFollowThePoint) {
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        const Ray centre = cam->ScreenPointToRay(Vec3(270, 480, 0));
        ExpectNear(centre.origin, Vec3(0, 1, -10 + cam->GetNearClipPlane()));
        ExpectNear(centre.direction, Vec3(0, 0, 1));
        // The same pixel is taken at depth 7 and as a ray. In perspective the ray leans away from
        // the forward axis; in orthographic it stays parallel to it and its origin shifts sideways
        // instead, so the check starts from r.origin and not from the camera's position.
        const Vec3 target = cam->ScreenToWorldPoint(Vec3(100, 800, 7));
        const Ray r = cam->ScreenPointToRay(Vec3(100, 800, 0));
        // The target lies on the ray.
        const Vec3 toTarget = target - r.origin;
        ExpectNear(glm::normalize(toTarget), r.direction, 1e-4f);
        ExpectNear(cam->ViewportPointToRay(Vec3(100 / 540.f, 800 / 960.f, 0)).direction, r.direction, 1e-5f);
    }
}

// A turned camera sees along its own forward axis.
TEST_F(CameraTest, RotatedCameraKnownPoints) {
    cam->SetFieldOfView(90.f);
    go->GetTransform()->SetPosition(Vec3(0));
    const float aspect = 540.f / 960.f;
    struct Case {
        Vec3 euler, world, screen;
    };
    // After a yaw of 90 the camera's right is -Z, so the half width of 5.625 at depth 10 is
    // measured along -Z. After a pitch of -90 forward is +Y and up is -Z, so z -6 at depth 6 is
    // the top edge.
    const Case cases[] = {
        {{0, 90, 0}, {10, 0, 0}, {270, 480, 10}},             // yawed right: +X is straight ahead
        {{0, 90, 0}, {10, 0, -10 * aspect}, {540, 480, 10}},  // and -Z on the right edge
        {{0, -90, 0}, {-4, 4, 0}, {270, 960, 4}},
        {{-90, 0, 0}, {0, 6, 0}, {270, 480, 6}},   // pitched up
        {{-90, 0, 0}, {0, 6, -6}, {270, 960, 6}},  // its top now faces back
        {{-90, 0, 0}, {0, 6, 6}, {270, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y);
        go->GetTransform()->SetRotation(Quaternion::Euler(c.euler));
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
}

// The matrices that draw agree with the point conversions that pick, in both projections.
TEST_F(CameraTest, ProjectionMatrixAgreesWithViewportPoints) {
    go->GetTransform()->SetRotation(Quaternion::Euler(Vec3(15, 40, -5)));
    cam->SetRect(Rect(0.f, 0.2f, 1.f, 0.5f));  // wider than tall
    cam->SetOrthographicSize(4.f);
    const Vec3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4, 6, 1}};
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        const Mat4 clip = cam->GetProjectionMatrix() * cam->GetWorldToCameraMatrix();
        for (const Vec3& p : points) {
            SCOPED_TRACE(testing::Message() << ortho << " " << p.x);
            const Vec4 h = clip * Vec4(p, 1.f);
            const Vec3 vp = cam->WorldToViewportPoint(p);
            // Dividing by w gives -1 to 1 across the view, and half of that plus a half gives the
            // viewport's 0 to 1. Depth is left out of the comparison.
            EXPECT_NEAR(h.x / h.w * 0.5f + 0.5f, vp.x, 1e-4f);
            EXPECT_NEAR(h.y / h.w * 0.5f + 0.5f, vp.y, 1e-4f);
        }
    }
    // A viewport with no height has no shape: square, not NaN.
    cam->SetRect(Rect(0.f, 0.5f, 1.f, 0.f));
    EXPECT_EQ(cam->GetAspect(), 1.f);
}

TEST_F(CameraTest, ScreenSizeIsReadOnEveryCallAndTargetsOverrideIt) {
    const Vec3 p(1, 2, 3);
    const Vec3 before = cam->WorldToViewportPoint(p);
    Screen::SetSize(1080, 1920);  // same aspect, twice the pixels
    ExpectNear(cam->WorldToViewportPoint(p), before);
    EXPECT_EQ(cam->GetPixelWidth(), 1080);
    // A target's own size replaces the screen's: 64 x 32 gives an aspect of 2, whatever the window
    // measures.
    cam->SetTargetTexture(std::make_shared<RenderTexture>(64, 32));
    EXPECT_EQ(cam->GetPixelWidth(), 64);
    EXPECT_FLOAT_EQ(cam->GetAspect(), 2.f);
}

#include "engine/render/WindowFit.h"

TEST(WindowFit, ScalesDownToTheScreenKeepingTheAspect) {
    struct Case {
        engine::Vec2i wanted, usable, expected;
    };
    // The expected sizes fit within 92 percent of the usable area and are rounded down. For 728
    // high the limit is 669.76, a scale of about 0.6977, which gives 376 x 669. A wanted size with
    // a zero side gives 1 x 1.
    const Case cases[] = {
        {{540, 960}, {1366, 728}, {376, 669}},    // a laptop screen: the whole portrait window shows
        {{540, 960}, {2560, 1400}, {540, 960}},   // room enough: kept
        {{2000, 500}, {1000, 1000}, {920, 230}},  // too wide
        {{540, 960}, {0, 0}, {540, 960}},         // screen unknown
        {{0, 960}, {1366, 728}, {1, 1}},          // nonsense asks for the least
        {{540, 0}, {1366, 728}, {1, 1}},
        {{540, 960}, {1366, 0}, {540, 960}},  // half a screen known is not known
    };
    for (const Case& c : cases) {
        const engine::Vec2i got = engine::FitWindowSize(c.wanted, c.usable);
        EXPECT_EQ(got.x, c.expected.x) << c.wanted.x << "x" << c.wanted.y;
        EXPECT_EQ(got.y, c.expected.y) << c.wanted.x << "x" << c.wanted.y;
    }
}

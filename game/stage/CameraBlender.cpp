/*
 * Reads a camera into a CameraSettings record, writes such a record back, and blends between two
 * of them. The tween runs a value from 0 to 1 and passes it to the camera overload of
 * LerpSettings, which blends into the shared temp record and applies that in world space. Angles
 * take the shorter way round, and lens values of 0 or less are treated as "keep".
 */
#include "game/stage/CameraBlender.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

using engine::Vec3;

namespace {
// fmod keeps the sign of its input, so negatives need the extra turn: -90 becomes 270.
float Wrap360(float a) {
    float r = std::fmod(a, 360.f);
    if (r < 0.f) r += 360.f;
    return r;
}
}  // namespace

CameraSettings CameraBlender::CaptureSettings(engine::Camera* cam) {
    CameraSettings s;
    CaptureSettings(cam, &s);
    return s;
}

void CameraBlender::CaptureSettings(engine::Camera* cam, CameraSettings* r) {
    if (!cam || !r) return;
    engine::Transform* t = cam->GetTransform();
    r->position = t->GetPosition();
    const Vec3 e = engine::Quaternion::EulerAngles(t->GetRotation());
    r->rotation = Vec3(Wrap360(e.x), Wrap360(e.y), Wrap360(e.z));
    r->fov = cam->GetFieldOfView();
    r->zNear = cam->GetNearClipPlane();
    r->zFar = cam->GetFarClipPlane();
}

void CameraBlender::ApplySettings(const CameraSettings& s, engine::Camera* cam, bool local) {
    if (!cam) return;
    engine::Transform* t = cam->GetTransform();
    const engine::Quat q = engine::Quaternion::Euler(s.rotation);
    // Captured poses are in world space, so pass local only for a record written relative to the
    // camera's parent.
    if (local) {
        t->SetLocalPosition(s.position);
        t->SetLocalRotation(q);
    } else {
        t->SetPosition(s.position);
        t->SetRotation(q);
    }
    if (s.fov > 0.f) cam->SetFieldOfView(s.fov);
    if (s.zNear > 0.f) cam->SetNearClipPlane(s.zNear);
    if (s.zFar > 0.f) cam->SetFarClipPlane(s.zFar);
}

namespace {
// A side of 0 or less keeps the camera's own value: blending towards it would pass through nonsense (a
// 30-degree lens half way from 60 to "keep"), so the other side's value holds throughout.
float LerpLens(float a, float b, float t) {
    if (a <= 0.f) return b;
    if (b <= 0.f) return a;
    return a + (b - a) * t;
}
}  // namespace

// Each axis is blended separately and the result is not wrapped: from 350 to 10 the difference is
// 20, so half way is 360, not 0.
Vec3 CameraBlender::LerpAngles(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    Vec3 r;
    for (int i = 0; i < 3; ++i) {
        float d = Wrap360(b[i] - a[i]);
        // Differences above 180 go the other way: 10 to 350 gives 340, which becomes -20. Exactly
        // 180 stays positive.
        if (d > 180.f) d -= 360.f;
        r[i] = a[i] + t * d;
    }
    return r;
}

// Each result field depends only on the same field of a and b, so r may be the same record as
// either.
void CameraBlender::LerpSettings(const CameraSettings& a, const CameraSettings& b, CameraSettings& r,
                                 float lerp) {
    const float t = std::clamp(lerp, 0.f, 1.f);
    r.position = a.position + (b.position - a.position) * t;
    r.rotation = LerpAngles(a.rotation, b.rotation, t);
    r.fov = LerpLens(a.fov, b.fov, t);
    r.zNear = LerpLens(a.zNear, b.zNear, t);
    r.zFar = LerpLens(a.zFar, b.zFar, t);
}

void CameraBlender::LerpSettings(const CameraSettings& a, const CameraSettings& b, engine::Camera* cam,
                                 float lerp) {
    // Overwrites temp, so its contents last only until the next blend onto a camera.
    LerpSettings(a, b, temp, lerp);
    ApplySettings(temp, cam, false);
}

engine::Tween CameraBlender::TweenSettings(engine::Camera* cam, const CameraSettings& a,
                                           const CameraSettings& b, float duration, float delay,
                                           engine::Ease ease, const engine::Object* target) {
    // The tween can outlive the camera; the reference is looked up on each update and a camera
    // that is gone is skipped.
    engine::Ref<engine::Camera> ref(cam);
    // Both records are captured by copy, so the caller may change or drop its own after this
    // returns.
    auto tw = engine::Tween::Float(0.f, 1.f, duration, [ref, a, b](float v) {
        if (engine::Camera* c = ref.Get()) LerpSettings(a, b, c, v);
    });
    tw.SetEase(ease).SetDelay(delay);
    if (target) tw.SetTarget(target);
    return tw;
}

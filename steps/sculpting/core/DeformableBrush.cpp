/*
 * Turns a pointer drag into strokes on a list of deformable meshes. In Update a press off the UI
 * starts the drag, a move past the threshold goes to Stroke, and the release reports the drag's
 * total through OnDeformed. Stroke works from the last world and screen positions, which only a
 * press or a finished stroke moves on.
 */
#include "steps/sculpting/core/DeformableBrush.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "steps/sculpting/core/DeformableMesh.h"
#include "steps/sculpting/core/VPSpace.h"

using engine::Vec2;
using engine::Vec3;

void DeformableBrush::OnEnable() {
    // A drag left from before is dropped, so a pointer still held needs a new press to deform
    // again.
    validDrag = false;
    ShowFollow(false, Vec3(0.f));
}

void DeformableBrush::OnDisable() {
    validDrag = false;
    // Listeners hear that deforming has stopped, but a drag cut off here sends no OnDeformed
    // total.
    if (OnDeforming.HasSubscribers()) OnDeforming.Invoke(0.f);
}

void DeformableBrush::ShowFollow(bool on, const Vec3& at) {
    engine::GameObject* f = followBrush.Get();
    if (!f) return;
    if (on) f->GetTransform()->SetPosition(at);
    f->SetActive(on);
}

// Meets the pointer's ray with the plane through dragCenter that faces the camera. From a camera
// at the origin looking along z, with the centre at z 5, a ray direction of (0.6, 0, 0.8) gives t
// = 5 / 0.8 = 6.25 and the point (3.75, 0, 5). Without a usable hit the result is the zero vector.
Vec3 DeformableBrush::GetWorldPosition(Vec2 screen) {
    engine::Camera* c = cam.Get();
    engine::Transform* centre = dragCenter.Get();
    if (!c || !centre) return Vec3(0.f);
    const engine::Ray ray = c->ScreenPointToRay(Vec3(screen, 0.f));
    const Vec3 normal = engine::Vector3::Normalize(c->GetTransform()->Forward());
    const float D = glm::dot(ray.direction, normal);
    if (std::fabs(D) < std::max(1e-6f * std::fabs(D), 8.f * 1.401298e-45f)) return Vec3(0.f);
    const float t = glm::dot(centre->GetPosition() - ray.origin, normal) / D;
    // Written as a negation so that NaN is refused along with points behind the camera.
    if (!(t > 0.f)) return Vec3(0.f);
    return ray.origin + ray.direction * t;
}

void DeformableBrush::Update() {
    if (!cam.Get()) cam = engine::Camera::Main();
    const Vec2 pointer = Pointer::Position();
    if (Pointer::Down() && !GameUIUtils::HitsUI(pointer)) {
        validDrag = true;
        totalDeformationAmount = 0.f;
        lastWorldPosition = GetWorldPosition(pointer);
        lastMousePosition = pointer;
        ShowFollow(true, lastWorldPosition);
        return;
    }
    if (!Pointer::Held() || !validDrag) {
        ShowFollow(false, Vec3(0.f));
        // Sent once per drag, since validDrag is cleared below; the zero OnDeforming is sent on
        // each idle frame as well.
        if (validDrag && OnDeformed.HasSubscribers()) OnDeformed.Invoke(totalDeformationAmount);
        if (OnDeforming.HasSubscribers()) OnDeforming.Invoke(0.f);
        validDrag = false;
        return;
    }
    const Vec3 world = GetWorldPosition(pointer);
    // The threshold is a share of the screen width: 0.01 on 1080 pixels is 10.8. Slow moves still
    // add up, because lastMousePosition waits for a stroke.
    if (glm::length(pointer - lastMousePosition) >= minMoveBetweenStrokes * Pointer::Width())
        Stroke(world, pointer);
    ShowFollow(true, world);
}

void DeformableBrush::Stroke(const Vec3& world, Vec2 pointer) {
    engine::Camera* c = cam.Get();
    const Vec2 now = VPSpace::WorldToViewportPoint(world, c);
    const Vec2 before = VPSpace::WorldToViewportPoint(lastWorldPosition, c);
    const Vec2 centre =
        dragCenter.Get() ? VPSpace::WorldToViewportPoint(dragCenter->GetPosition(), c) : Vec2(0.f);
    const auto unit = [](Vec2 v) {
        const float l = glm::length(v);
        // A direction too short to trust becomes zero, which makes the dot product below 0 instead
        // of dividing by almost nothing.
        return l < 1e-5f ? Vec2(0.f) : v / l;
    };
    const Vec2 dir = unit(now - before), out = unit(now - centre);
    // The curve is read from -1 for a stroke towards the centre, through 0 for one across, to 1
    // for one straight outwards.
    const float rebuild = rebuildAmount.Evaluate(glm::dot(dir, out));
    float sum = 0.f;
    for (auto& m : deformableMeshes)
        if (DeformableMesh* d = m.Get())
            sum += d->Deform(brushCurve, rebuildCurve, lastWorldPosition, world, brushViewportRadius,
                             brushStrength, rebuild);
    // The total weighs each stroke by its world length: a sum of 0.5 over 0.2 units adds 0.1.
    // OnDeforming gets the unweighted sum.
    totalDeformationAmount += sum * glm::length(world - lastWorldPosition);
    if (OnDeforming.HasSubscribers()) OnDeforming.Invoke(sum);
    // Moved on only after every mesh has had the same segment, so the next stroke starts where
    // this one ended.
    lastWorldPosition = world;
    lastMousePosition = pointer;
}

ENGINE_TYPE(DeformableBrush, "DeformableBrush", engine::Component) {
    t.Field("cam", &DeformableBrush::cam);
    t.Field("dragCenter", &DeformableBrush::dragCenter);
    t.Field("deformableMeshes", &DeformableBrush::deformableMeshes);
    t.Field("minMoveBetweenStrokes", &DeformableBrush::minMoveBetweenStrokes);
    t.Field("brushViewportRadius", &DeformableBrush::brushViewportRadius);
    t.Field("brushStrength", &DeformableBrush::brushStrength);
    t.Field("brushCurve", &DeformableBrush::brushCurve);
    t.Field("rebuildCurve", &DeformableBrush::rebuildCurve);
    t.Field("rebuildAmount", &DeformableBrush::rebuildAmount);
    t.Field("followBrush", &DeformableBrush::followBrush);
}

/*
 * Drives a painting tool from a spherical drag. Each drag callback casts a ray from the tool's tip
 * against the mesh collider, and contact held long enough fills a gauge. Once it is full, the
 * tool's painter is switched on after a delay, its hits are aimed at the contact and the movable
 * part follows. Losing contact or releasing the pointer stops the painter and empties the gauge. A
 * tool must be selected first, since dragging does nothing without one, and Init has to record the
 * rest poses before a reset can restore them.
 */
#include "steps/decorating/HitPaintBrush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/input/Pointer.h"
#include "game/input/SphericalDrag.h"

using engine::Quat;
using engine::Vec3;

// Records the rest poses: the tip's in world space, the other two parts' in local space.
void HitPaintBrush::Tool::Init() {
    if (engine::GameObject* t = tip.Get()) {
        defaultTipPosition = t->GetTransform()->GetPosition();
        defaultTipRotation = t->GetTransform()->GetRotation();
    }
    defaultMoveToImpactLocalPosition =
        moveToImpact ? moveToImpact->GetTransform()->GetLocalPosition() : Vec3(0.f);
    defaultMoveToImpactLocalRotation =
        moveToImpact ? moveToImpact->GetTransform()->GetLocalRotation() : Quat(1, 0, 0, 0);
    defaultToRotateWithYRotation =
        toRotateWithYPosition ? toRotateWithYPosition->GetTransform()->GetLocalRotation() : Quat(1, 0, 0, 0);
}

void HitPaintBrush::Tool::Reset() {
    if (engine::GameObject* t = tip.Get()) {
        t->GetTransform()->SetPosition(defaultTipPosition);
        t->GetTransform()->SetRotation(defaultTipRotation);
    }
    if (engine::GameObject* m = moveToImpact.Get()) {
        m->GetTransform()->SetLocalPosition(defaultMoveToImpactLocalPosition);
        m->GetTransform()->SetLocalRotation(defaultMoveToImpactLocalRotation);
    }
}

void HitPaintBrush::Tool::SetVisible(bool visible) {
    if (engine::GameObject* t = tip.Get()) t->SetActive(visible);
    if (engine::GameObject* m = moveToImpact.Get()) m->SetActive(visible);
}

void HitPaintBrush::Init() {
    // A second pass would record poses already changed by dragging as the rest poses.
    if (initialized) return;
    if (!sphericalDrag.Get()) sphericalDrag = GetComponent<SphericalDrag>();
    for (Tool& t : tools)
        t.Init();
    initialized = true;
}

void HitPaintBrush::OnEnable() {
    if (!sphericalDrag.Get()) sphericalDrag = GetComponent<SphericalDrag>();
    if (SphericalDrag* d = sphericalDrag.Get()) dragToken = d->OnDragged.Add(this, &HitPaintBrush::OnDragged);
    moveToImpactMovedThisFrame = false;
    ResetLoading(false);
}

void HitPaintBrush::OnDisable() {
    // Leaves no delayed painter activation waiting while the component is disabled.
    CancelInvoke();
    ResetLoading(false);
    if (SphericalDrag* d = sphericalDrag.Get()) d->OnDragged.Remove(dragToken);
    dragToken = 0;
    OnPainting.Invoke(false);
}

void HitPaintBrush::ResetLoading(bool showRing) {
    // Zero doubles as the mark for no contact yet; OnDragged starts the clock when it finds it.
    startLoadingTime = 0.f;
    if (engine::ui::Image* l = loading.Get()) l->SetFillAmount(0.f);
    if (engine::ui::Canvas* c = loadingCanvas.Get()) c->GetGameObject()->SetActive(showRing);
}

HitPaintBrush::Tool* HitPaintBrush::FindTool(const std::string& name) {
    for (Tool& t : tools)
        if (t.name == name) return &t;
    return nullptr;
}

void HitPaintBrush::SelectTool(Tool* selected, bool force) {
    if (selected == tool && !force) return;
    // A queued activation acts on whichever tool is current when it fires, so one left from the
    // previous tool would start the new tool's painter before its gauge had filled.
    CancelInvoke("ActivateToolPainterInvoke");
    tool = selected;
    hitScreen = tool && tool->painter ? tool->painter->GetComponentInChildren<engine::HitScreenPainter>(true)
                                      : nullptr;
    if (engine::HitScreenPainter* h = hitScreen.Get()) h->forceDrag = false;
    for (Tool& t : tools)
        t.SetVisible(&t == tool);
    SphericalDrag* d = sphericalDrag.Get();
    if (tool) {
        // The order matters: the drag is given the new tip, Reset puts that tip in its rest pose,
        // and only then is the drag initialised.
        if (d) d->go = tool->tip;
        tool->Reset();
        if (d) d->Init();
    } else if (d) {
        d->go = nullptr;
    }
}

void HitPaintBrush::BounceTool(float delay) {
    if (!tool || !tool->tip) return;
    engine::Transform* t = tool->tip->GetTransform();
    // Finishes a punch that is still running, so the new one does not start from a half-punched
    // scale.
    engine::Tweens::Complete(t);
    engine::DOPunchScale(t, bouncePunch, bouncePunchDuration, bouncePunchVibrato, bouncePunchElasticity)
        .SetDelay(delay);
}

void HitPaintBrush::Reset() {
    ResetLoading(false);
    moveToImpactMovedThisFrame = false;
    if (engine::HitScreenPainter* h = Painter()) h->forceDrag = false;
    for (Tool& t : tools)
        t.Reset();
}

void HitPaintBrush::StopPainter() {
    // The queued activation has to go too, or the painter would come back on after the delay.
    CancelInvoke("ActivateToolPainterInvoke");
    if (tool && tool->painter) tool->painter->SetActive(false);
}

bool HitPaintBrush::IsToolPainting() const {
    return tool && tool->painter && tool->painter->IsActiveSelf();
}

void HitPaintBrush::ActivateToolPainterInvoke() {
    if (!tool || !tool->painter) return;
    tool->painter->SetActive(true);
    OnActivateTool.Invoke(tool);
}

void HitPaintBrush::OnDragged() {
    Init();
    moveToImpactMovedThisFrame = false;
    engine::MeshCollider* collider = meshCollider.Get();
    if (!tool || !tool->tip || !collider) return;
    engine::Transform* tip = tool->tip->GetTransform();
    const Vec3 forward = tip->Forward();
    const float len = glm::length(forward);
    // A forward vector of almost no length cannot be normalised; it gives a zero direction here
    // and counts as no contact below.
    const Vec3 dir = len > 1e-5f ? forward / len : Vec3(0.f);
    engine::RaycastHit contact;
    // With a positive rayStartOffset the ray starts behind the tip, so a tip already pressed into
    // the mesh can still meet its outer face.
    const bool touches =
        len > 1e-5f &&
        collider->Raycast(engine::Ray(tip->GetPosition() - rayStartOffset * forward, dir), contact);
    if (!touches) {
        StopPainter();
        OnPainting.Invoke(false);
        ResetLoading(false);
        return;
    }
    const float now = engine::Time::GetTime();
    const bool firstFrame = startLoadingTime == 0.f;
    if (firstFrame) startLoadingTime = now;
    // With a loadingDuration of 2, half a second of contact gives 0.25. The lower bound prevents a
    // division by zero, so a duration of 0 fills the gauge as soon as the time moves on after
    // first contact.
    const float fill = std::clamp((now - startLoadingTime) / std::max(loadingDuration, 1e-6f), 0.f, 1.f);
    engine::ui::Image* ring = loading.Get();
    if (ring) ring->SetFillAmount(fill);
    if (engine::ui::Canvas* c = loadingCanvas.Get();
        c && c->GetRenderMode() == engine::ui::RenderMode::WorldSpace) {
        c->GetGameObject()->SetActive(!ring || fill < 1.f);
        engine::Transform* ct = c->GetTransform();
        ct->SetPosition(contact.point + contact.normal * loadingCanvasNormalOffset);
        const Quat target = tip->GetRotation() * engine::Quaternion::Euler(loadingCanvasRotationOffset);
        // The first frame of a contact snaps to the target, because the canvas may still hold the
        // rotation of an earlier one; later frames turn only part of the way.
        ct->SetRotation(glm::slerp(ct->GetRotation(), target, firstFrame ? 1.f : loadingCanvasRotationSlerp));
    }
    // With no ring image there is nothing to wait for, so the gauge counts as full at once.
    const bool full = !ring || fill >= 1.f;
    if (engine::GameObject* m = tool->moveToImpact.Get(); m && full) {
        engine::Transform* mt = m->GetTransform();
        const Vec3 was = mt->GetLocalPosition();
        // The contact is a world point but the offset and blend are local, so the part is placed
        // on the contact to convert it, then set between its old and target positions. With a lerp
        // of 0.25, moving from local x 0 toward 4 gives 1.
        mt->SetPosition(contact.point);
        const Vec3 target = mt->GetLocalPosition() + tool->moveToImpactOffset;
        mt->SetLocalPosition(glm::mix(was, target, std::clamp(tool->moveToImpactMoveLerp, 0.f, 1.f)));
        moveToImpactMovedThisFrame = true;
    }
    engine::GameObject* painter = tool->painter.Get();
    // Callbacks keep coming during the delay, so IsInvoking stops each of them from queuing
    // another activation.
    if (painter && !painter->IsActiveSelf() && full && !IsInvoking("ActivateToolPainterInvoke"))
        Invoke("ActivateToolPainterInvoke", activatePaintDelay);
    else if (!full && painter && painter->IsActiveSelf())
        StopPainter();
    SphericalDrag* d = sphericalDrag.Get();
    // This limit is the smallest positive normal float, not a negative number, so practically any
    // movement counts.
    const bool moving = d && glm::length(d->GetInstantVelocity()) > std::numeric_limits<float>::min();
    OnPainting.Invoke(IsToolPainting() && moving);
    if (!full) return;
    // Built from the rest rotation each time, so turns do not add up: an amount of 30 with a drag
    // y of 0.5 gives an angle of 15.
    if (engine::GameObject* r = tool->toRotateWithYPosition.Get())
        r->GetTransform()->SetLocalRotation(
            tool->defaultToRotateWithYRotation *
            engine::Quaternion::Euler(tool->toRotateWithYAmount * (d ? d->position.y : 0.f)));
    if (engine::HitScreenPainter* h = Painter()) {
        // The painter's own camera comes first, the main one second. A contact at screen x 300
        // with the pointer at 260 gives an offset of 40.
        engine::Camera* cam = h->camera.Get() ? h->camera.Get() : engine::Camera::Main();
        // Paint exactly at the contact, whatever the finger's position.
        if (cam) h->screenOffset = engine::Vec2(cam->WorldToScreenPoint(contact.point)) - Pointer::Position();
    }
}

void HitPaintBrush::LateUpdate() {
    if (tool) {
        // Eases the part back to rest only when no drag callback has just placed it, so the two
        // moves do not pull against each other.
        if (engine::GameObject* m = tool->moveToImpact.Get(); m && !moveToImpactMovedThisFrame) {
            engine::Transform* mt = m->GetTransform();
            mt->SetLocalPosition(glm::mix(mt->GetLocalPosition(), tool->defaultMoveToImpactLocalPosition,
                                          std::clamp(tool->moveToImpactMoveLerp, 0.f, 1.f)));
        }
        engine::HitScreenPainter* h = Painter();
        if (!Pointer::Held()) {
            StopPainter();
            OnPainting.Invoke(false);
            if (h) {
                h->forceDrag = false;
                h->ClearInputs();
                h->ResetConnections();
            }
            if (engine::GameObject* a = tool->rotationAxis.Get()) {
                engine::Transform* at = a->GetTransform();
                at->SetLocalRotation(
                    glm::slerp(at->GetLocalRotation(), Quat(1, 0, 0, 0), tool->rotationAxisSlerp));
            }
            ResetLoading(false);
        } else if (h) {
            // While the pointer is held, forceDrag follows the painter's state, so it is off
            // whenever the painter is.
            h->forceDrag = IsToolPainting();
        }
    }
    // Cleared after the check above, so a frame without a drag callback lets the part return.
    moveToImpactMovedThisFrame = false;
}

// The recorded rest poses are left out, since Init reads them from the scene objects.
ENGINE_STRUCT(HitPaintBrush::Tool, "HitPaintBrush.Tool") {
    t.Field("name", &HitPaintBrush::Tool::name);
    t.Field("painter", &HitPaintBrush::Tool::painter);
    t.Field("tip", &HitPaintBrush::Tool::tip);
    t.Field("rotationAxis", &HitPaintBrush::Tool::rotationAxis);
    t.Field("toRotateWithYPosition", &HitPaintBrush::Tool::toRotateWithYPosition);
    t.Field("toRotateWithYAmount", &HitPaintBrush::Tool::toRotateWithYAmount);
    t.Field("rotationAxisSlerp", &HitPaintBrush::Tool::rotationAxisSlerp);
    t.Field("moveToImpact", &HitPaintBrush::Tool::moveToImpact);
    t.Field("moveToImpactOffset", &HitPaintBrush::Tool::moveToImpactOffset);
    t.Field("moveToImpactMoveLerp", &HitPaintBrush::Tool::moveToImpactMoveLerp);
}

ENGINE_TYPE(HitPaintBrush, "HitPaintBrush", engine::Component) {
    t.Field("loadingCanvas", &HitPaintBrush::loadingCanvas);
    t.Field("loadingCanvasRotationOffset", &HitPaintBrush::loadingCanvasRotationOffset);
    t.Field("loadingCanvasNormalOffset", &HitPaintBrush::loadingCanvasNormalOffset);
    t.Field("loadingCanvasRotationSlerp", &HitPaintBrush::loadingCanvasRotationSlerp);
    t.Field("loading", &HitPaintBrush::loading);
    t.Field("loadingDuration", &HitPaintBrush::loadingDuration);
    t.Field("activatePaintDelay", &HitPaintBrush::activatePaintDelay);
    t.Field("bouncePunch", &HitPaintBrush::bouncePunch);
    t.Field("bouncePunchDuration", &HitPaintBrush::bouncePunchDuration);
    t.Field("bouncePunchElasticity", &HitPaintBrush::bouncePunchElasticity);
    t.Field("bouncePunchVibrato", &HitPaintBrush::bouncePunchVibrato);
    t.Field("rayStartOffset", &HitPaintBrush::rayStartOffset);
    t.Field("meshCollider", &HitPaintBrush::meshCollider);
    t.Field("tools", &HitPaintBrush::tools);
    t.Field("sphericalDrag", &HitPaintBrush::sphericalDrag);
    // The delayed call refers to the method by this string, so it must match the one passed to
    // Invoke, IsInvoking and CancelInvoke.
    t.Method("ActivateToolPainterInvoke", &HitPaintBrush::ActivateToolPainterInvoke);
}

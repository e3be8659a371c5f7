/*
 * Eases an object's local rotation toward a target that follows a drag. Each fixed step takes the
 * latched press and release, reads a position from the first assigned source (spherical, lip
 * filler, sponge, screen, else the raw pointer), turns it into angles around the start rotation
 * and slerps part of the way. DragRotate's start event blocks this until its end event. The start
 * rotation is taken in Awake and can be replaced through the Init methods.
 */
#include "game/input/RotateOnDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/input/DragRotate.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void RotateOnDrag::Awake() {
    InitWithCurrentRotation();
    // Lasts from Awake to OnDestroy, so a forced drag of this component's own screen drag is
    // noticed even while it is disabled.
    forcedToken = DragOnScreen::OnForcedDrag.Add(this, [this](DragOnScreen* d) {
        if (d && d == screenDrag.Get()) validDrag = true;
    });
}

void RotateOnDrag::OnDestroy() {
    DragOnScreen::OnForcedDrag.Remove(forcedToken);
}

void RotateOnDrag::OnEnable() {
    // The end event may have passed while this was disabled and unsubscribed, so the block is
    // lifted here.
    canRotate = true;
    validDrag = false;
    startToken = DragRotate::OnStartDrag.Add(this, [this] {
        canRotate = false;
        validDrag = false;
        // Drops the old target. Sources that leave the target alone between drags would otherwise
        // resume the earlier turn once rotation is allowed again.
        targetRotation = GetTransform()->GetLocalRotation();
    });
    endToken = DragRotate::OnEndDrag.Add(this, [this] { canRotate = true; });
}

void RotateOnDrag::OnDisable() {
    DragRotate::OnStartDrag.Remove(startToken);
    DragRotate::OnEndDrag.Remove(endToken);
}

void RotateOnDrag::InitWithCurrentRotation() {
    startLocalRotation = targetRotation = GetTransform()->GetLocalRotation();
}

void RotateOnDrag::InitWith(const Quat& rotation) {
    startLocalRotation = targetRotation = rotation;
}

void RotateOnDrag::Reset(bool snap) {
    targetRotation = startLocalRotation;
    // Without snap, the return is left to the slerp in FixedUpdate.
    if (snap) GetTransform()->SetLocalRotation(startLocalRotation);
}

void RotateOnDrag::ValidateDrag() {
    validDrag = true;
    // Relative drags are measured from here, so a drag validated without a press needs its own
    // starting point.
    startDragPosition = Pointer::Position();
}

bool RotateOnDrag::IsDragging() const {
    return validDrag && Pointer::Held();
}

Vec2 RotateOnDrag::GetDefaultDragAbsolutePosition() {
    const Settings& s = GetSettings();
    const float w = Pointer::Width(), h = Pointer::Height();
    if (w <= 0.f || h <= 0.f) return Vec2(0.f);
    const Vec2 p = Pointer::Position();
    // On a screen 1000 wide with dragCenter.x 0.5, a pointer at x 750 gives 0.5; the edges give -1
    // and 1.
    return Vec2(std::clamp((p.x - s.dragCenter.x * w) / (w * 0.5f), -1.f, 1.f),
                std::clamp((p.y - s.dragCenter.y * h) / (h * 0.5f), -1.f, 1.f));
}

Vec2 RotateOnDrag::GetDefaultDragRelativePosition() {
    const float w = Pointer::Width();
    if (w <= 0.f) return Vec2(0.f);
    // Both axes are divided by half the width, so equal finger travel counts equally in each
    // direction. On a screen 1000 wide, 100 pixels give 0.2.
    const Vec2 d = (Pointer::Position() - startDragPosition) / (w * 0.5f);
    return Vec2(std::clamp(d.x, -1.f, 1.f), std::clamp(d.y, -1.f, 1.f));
}

void RotateOnDrag::ComputeTargetRotation(Vec2 d, Vec2 offset, bool alwaysReverse) {
    // Built from the start rotation, not the current one, so repeated steps do not add up.
    targetRotation = RotationFrom(startLocalRotation, d, offset, alwaysReverse);
}

Quat RotateOnDrag::RotationFrom(const Quat& base, Vec2 d, Vec2 offset, bool alwaysReverse) {
    const Settings& s = GetSettings();
    // The two flags do not cancel each other: either or both reverse once. The per-axis flags then
    // flip on top of that.
    const bool r = alwaysReverse || reverse;
    float px = r ? -d.x : d.x;
    if (reverse_x) px = -px;
    float py = r ? -d.y : d.y;
    if (reverse_y) py = -py;
    // Vertical drag drives pitch and horizontal drag drives yaw. With no reversal or offset and
    // rotationAmount (-100, -100), d (0.5, 0.2) gives pitch -20 and yaw 50.
    const float pitch = offset.x + py * s.rotationAmount.x;
    const float yaw = offset.y - px * s.rotationAmount.y;
    const Vec3 e = s.swapYAndZAngles ? Vec3(pitch, 0.f, yaw) : Vec3(pitch, yaw, 0.f);
    return base * engine::Quaternion::Euler(e);
}

void RotateOnDrag::TurnBesideThePiece(bool held) {
    if (held) {
        turningBeside = true;
        // The raw pointer's relative drag, reversed as for the empty source: the face follows the finger.
        targetRotation =
            RotationFrom(beforeTurn, GetDefaultDragRelativePosition(), Vec2(0.f), reverseRelativeDrag);
    } else if (turningBeside) {
        // Clearing the flag makes the restore happen once, so a target set afterwards by another
        // caller is not overwritten on later steps.
        turningBeside = false;
        targetRotation = beforeTurn;
    }
}

void RotateOnDrag::SnapDragTargetRotation() {
    // Without a spherical drag the centre position is used, which leaves only the rotation offset.
    const Vec2 p = sphericalDrag.Get() ? sphericalDrag->position : Vec2(0.f);
    ComputeTargetRotation(p, GetSettings().rotationOffset, false);
    GetTransform()->SetLocalRotation(targetRotation);
}

void RotateOnDrag::FixedUpdate() {
    // Both are taken before the canRotate test, so a press made while rotation is blocked is not
    // replayed when the block ends.
    const bool down = latch.TakeDown();
    const bool up = latch.TakeUp();
    if (!canRotate) return;
    const Settings& s = GetSettings();
    if (down && !GameUIUtils::HitsUI(Pointer::Position())) {
        validDrag = true;
        startDragPosition = Pointer::Position();
        // A release and a new press can fall into one step, and the press wins. The piece is then
        // still turned, so the rotation saved earlier must be kept.
        if (!turningBeside) beforeTurn = targetRotation;
    } else if (up) {
        validDrag = false;
    }
    // A press and release within one step leave validDrag set, so the live pointer state is needed
    // as well.
    const bool held = Pointer::Held() && validDrag;
    if (SphericalDrag* d = sphericalDrag.Get()) {
        if (held && d->IsValidDrag()) {
            // The spherical drag takes over without restoring beforeTurn. When nothing is held,
            // the spherical, lip filler and sponge sources leave the target as it is, while the
            // screen source returns it to the start.
            turningBeside = false;
            ComputeTargetRotation(d->position, s.rotationOffset, false);
        } else if (d->onlyPressesOnCenter) {
            TurnBesideThePiece(held);
        }
    } else if (LipFillerDrag* l = lipFillerDrag.Get()) {
        if (held) ComputeTargetRotation(l->position, s.rotationOffset, false);
    } else if (IceSpongeDrag* i = iceSpongeDrag.Get()) {
        if (held) ComputeTargetRotation(i->position, s.rotationOffset, false);
    } else if (DragOnScreen* ds = screenDrag.Get()) {
        if (ds->IsActiveAndEnabled()) {
            const Vec2 p = ds->GetDragPosition();
            if (ds->isDragging() && validDrag)
                ComputeTargetRotation(p, s.rotationOffset, false);
            else
                targetRotation = startLocalRotation;
        } else if (validDrag) {
            // A screen drag that is switched off falls back to the raw pointer.
            ComputeTargetRotation(GetDefaultDragRelativePosition(), Vec2(0.f), reverseRelativeDrag);
        } else {
            targetRotation = startLocalRotation;
        }
    } else if (canRotateEmpty && held) {
        // A relative drag starts at zero and gets no offset, so the press itself causes no turn;
        // the absolute one adds rotationOffset.
        if (s.useRelativeDragWhenEmpty)
            ComputeTargetRotation(GetDefaultDragRelativePosition(), Vec2(0.f), reverseRelativeDrag);
        else
            ComputeTargetRotation(GetDefaultDragAbsolutePosition(), s.rotationOffset, false);
    } else {
        targetRotation = startLocalRotation;
    }
    engine::Transform* t = GetTransform();
    // Runs per fixed step, so the easing does not depend on the frame rate. At 0.1, about 35
    // percent of the turn is left after ten steps.
    t->SetLocalRotation(engine::Quaternion::Slerp(t->GetLocalRotation(), targetRotation, s.rotationSlerp));
}

ENGINE_STRUCT(RotateOnDrag::Settings, "RotateOnDrag.Settings") {
    t.Field("rotationAmount", &RotateOnDrag::Settings::rotationAmount);
    t.Field("rotationOffset", &RotateOnDrag::Settings::rotationOffset);
    t.Field("rotationSlerp", &RotateOnDrag::Settings::rotationSlerp);
    t.Field("dragCenter", &RotateOnDrag::Settings::dragCenter);
    t.Field("defaultPosition", &RotateOnDrag::Settings::defaultPosition);
    t.Field("swapYAndZAngles", &RotateOnDrag::Settings::swapYAndZAngles);
    t.Field("useRelativeDragWhenEmpty", &RotateOnDrag::Settings::useRelativeDragWhenEmpty);
}

ENGINE_TYPE(RotateOnDrag, "RotateOnDrag", engine::Component) {
    t.Field("drag", &RotateOnDrag::sphericalDrag);
    t.Field("dragOnScreen", &RotateOnDrag::screenDrag);
    t.Field("lipFillerDrag", &RotateOnDrag::lipFillerDrag);
    t.Field("iceSpongeDrag", &RotateOnDrag::iceSpongeDrag);
    t.Field("canRotateEmpty", &RotateOnDrag::canRotateEmpty);
    // Registers the component's own settings only; a shared record set through SetSettingsRecord
    // is not reflected here.
    t.Field("settings", &RotateOnDrag::settings);
    t.Field("reverse", &RotateOnDrag::reverse);
    t.Field("reverseRelativeDrag", &RotateOnDrag::reverseRelativeDrag);
    t.Field("reverse_x", &RotateOnDrag::reverse_x);
    t.Field("reverse_y", &RotateOnDrag::reverse_y);
}

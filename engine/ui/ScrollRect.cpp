/*
 * Moves a content rectangle within a viewport by changing its anchored position, and keeps
 * scrollbars and listeners in step. Pointer handlers place the content directly; LateUpdate adds
 * coasting and spring-back, measures drag speed and reports changes. CalculateOffset is the shared
 * edge test: for a proposed move it returns the correction that brings the content back within
 * bounds. OnDrag builds on the start positions stored by OnBeginDrag, so it does nothing until a
 * drag has begun. Bounds are worked out afresh from the transforms at each use.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

ScrollRect::ScrollRect() {
    SetFrameCallbacks(kLateUpdate);
}

RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return RectTransform::Of(this);
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    horizontalScrollbar_ = s;
    if (s) s->onValueChanged.Add(this, [this](float v) { SetNormalizedPosition(v, 0); });
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    verticalScrollbar_ = s;
    if (s) s->onValueChanged.Add(this, [this](float v) { SetNormalizedPosition(v, 1); });
    UpdateScrollbars();
}

Rect ScrollRect::GetViewBounds() const {
    const RectTransform* v = GetViewport();
    return v ? v->GetRect() : Rect();
}

Rect ScrollRect::GetContentBounds() const {
    const RectTransform* c = content_.Get();
    const RectTransform* v = GetViewport();
    if (!c || !v || !c->GetTransform() || !v->GetTransform()) return {};
    // Goes from content space to world and then into viewport space, so the two rectangles can be
    // compared whatever parents lie between them.
    const Mat4 toView =
        v->GetTransform()->GetWorldToLocalMatrix() * c->GetTransform()->GetLocalToWorldMatrix();
    // An inverted infinite box, so the first corner sets both limits. Taking the corners one by
    // one gives an upright bounding box even for rotated content.
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& p : c->GetLocalCorners()) {
        const Vec2 q(toView * Vec4(p, 1.f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Returns the correction to add after moving the content by delta; zero means no correction. With
// a view of 0..100 and content of 0..300, a delta of +20 puts the lower edge at 20, so the offset
// is -20. Delta is relative to the current position, because that is where the bounds are
// measured.
Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
    Vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = GetViewBounds();
    const Rect content = GetContentBounds();
    Vec2 mn = content.Min(), mx = content.Max();
    // The content's size against the view: a smaller content is kept in place by its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        const bool on = axis == 0 ? horizontal : vertical;
        if (!on) continue;
        mn[axis] += delta[axis];
        mx[axis] += delta[axis];
        const float vMin = view.Min()[axis], vMax = view.Max()[axis];
        const float cSize = mx[axis] - mn[axis], vSize = vMax - vMin;
        if (cSize < vSize) {
            // Keep it where its pivot would put it inside the view.
            const RectTransform* c = content_.Get();
            const float pivot = c ? c->GetPivot()[axis] : 0.5f;
            // With a view of 0..100, content 40 long and a pivot of 0.5, the lower edge belongs at
            // 0 + 60 * 0.5 = 30.
            const float wantMin = vMin + (vSize - cSize) * pivot;
            offset[axis] = wantMin - mn[axis];
            continue;
        }
        if (mn[axis] > vMin)
            offset[axis] = vMin - mn[axis];
        else if (mx[axis] < vMax)
            offset[axis] = vMax - mx[axis];
    }
    return offset;
}

// Dampens an overshoot so that it grows ever more slowly and stays below viewSize. An overshoot of
// 50 in a view of 100 gives (1 - 1 / 1.275) * 100, about 21.6, with the sign kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           Mathf::Sign(overStretching);
}

// Last step for drag, wheel and inertia alike: a disabled axis keeps its current coordinate, and
// an unchanged position is not written again.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Vec2 cur = c->GetAnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

// The share of the hidden width lying left of the view: content from -50 to 250 in a view of
// 0..100 gives 50 / 200 = 0.25. Content that fits has no hidden width to divide by, so it yields
// just 0 or 1. Overshoot can take the result outside 0..1.
float ScrollRect::GetHorizontalNormalizedPosition() const {
    const Rect view = GetViewBounds(), content = GetContentBounds();
    if (content.width <= view.width || std::abs(content.width - view.width) < 1e-4f)
        return view.XMin() > content.XMin() ? 1.f : 0.f;
    return (view.XMin() - content.XMin()) / (content.width - view.width);
}

float ScrollRect::GetVerticalNormalizedPosition() const {
    const Rect view = GetViewBounds(), content = GetContentBounds();
    if (content.height <= view.height || std::abs(content.height - view.height) < 1e-4f)
        return view.YMin() > content.YMin() ? 1.f : 0.f;
    return (view.YMin() - content.YMin()) / (content.height - view.height);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Rect view = GetViewBounds(), content = GetContentBounds();
    const float hidden = content.Size()[axis] - view.Size()[axis];
    const float contentMin = view.Min()[axis] - value * hidden;
    const float delta = contentMin - content.Min()[axis];
    if (std::abs(delta) < 1e-5f) return;
    // The content moves in its parent's space; view space is taken to share its scale.
    Vec2 p = c->GetAnchoredPosition();
    p[axis] += delta;
    c->SetAnchoredPosition(p);
    UpdateScrollbars();
}

// A press on coasting content stops it at once, before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    velocity_ = Vec2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !content_) return;
    // Cleared so the previous drag's start is not carried over if the conversion writes nothing.
    pointerStartLocal_ = Vec2(0.f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewport(), e.position,
                                                             e.GetPressEventCamera(), pointerStartLocal_);
    contentStartPosition_ = content_->GetAnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !IsActiveAndEnabled() || !content_) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewport(), e.position,
                                                                  e.GetPressEventCamera(), local))
        return;
    // Measured from the start of the drag, not from the last event, so errors don't build up and
    // the content returns when the pointer does.
    const Vec2 pointerDelta = local - pointerStartLocal_;
    Vec2 position = contentStartPosition_ + pointerDelta;
    const Vec2 offset = CalculateOffset(position - content_->GetAnchoredPosition());
    // This puts the content exactly at its limit. The elastic case then lets it out again by the
    // damped amount, so a pull of 50 past the edge of a 100 wide view shows as about 21.6.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = GetViewBounds();
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

// velocity_ keeps LateUpdate's last estimate, which is what makes the content coast after release.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content_) return;
    Vec2 delta = e.scrollDelta;
    delta.y *= -1.f;  // wheel up shows what is above
    // With one axis enabled, the stronger wheel direction drives it: in a vertical view a
    // scrollDelta of (3, 1) ends up as (0, 3).
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    Vec2 position = content_->GetAnchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content_->GetAnchoredPosition());
    SetContentAnchoredPosition(position);
}

// Drops the drag and the speed, so the view is at rest when it is enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.f);
}

// Handle size is the visible share, such as 100 / 300 = 0.33, or 1 when the content has no length.
// Values are set without notifying because the scrollbars' listeners call SetNormalizedPosition,
// which leads back here.
void ScrollRect::UpdateScrollbars() {
    const Rect view = GetViewBounds(), content = GetContentBounds();
    if (Scrollbar* h = horizontalScrollbar_.Get()) {
        h->SetSize(content.width > 0.f ? std::clamp(view.width / content.width, 0.f, 1.f) : 1.f);
        h->SetValueWithoutNotify(GetHorizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar_.Get()) {
        v->SetSize(content.height > 0.f ? std::clamp(view.height / content.height, 0.f, 1.f) : 1.f);
        v->SetValueWithoutNotify(GetVerticalNormalizedPosition());
    }
}

// The order matters: the content moves first, drag speed is then measured against prevPosition_,
// and only after that is prevPosition_ overwritten and a change reported.
void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset(Vec2(0.f));
    if (!dragging_ && dt > 0.f && (offset != Vec2(0.f) || velocity_ != Vec2(0.f))) {
        Vec2 position = c->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity_[axis];
                float smooth = elasticity;
                // Eases toward the in-bounds position and carries the speed between frames in
                // velocity_. Speeds below 1 unit per second are cut to zero so that the motion can
                // end.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   smooth, Mathf::Infinity, dt);
                if (std::abs(speed) < 1.f) speed = 0.f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to about 135 after one second.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            const Vec2 o = CalculateOffset(position - c->GetAnchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.f && hasPrev_) {
        // Blending evens out jerky input: a frame of 0.02 s counts for 20 percent, while one of
        // 0.1 s or longer replaces the old speed.
        const Vec2 newVelocity = (c->GetAnchoredPosition() - prevPosition_) / dt;
        velocity_ = glm::mix(velocity_, newVelocity, std::min(dt * 10.f, 1.f));
    }
    prevPosition_ = c->GetAnchoredPosition();
    hasPrev_ = true;
    const Vec2 n = GetNormalizedPosition();
    // The starting value of (-1, -1) marks the first pass, which sets the scrollbars but sends no
    // event. Since n is taken before the call, a listener that moves the content is noticed on the
    // next frame.
    if (n != lastNormalized_) {
        UpdateScrollbars();
        if (lastNormalized_ != Vec2(-1.f)) onValueChanged.Invoke(n);
        lastNormalized_ = n;
    }
}

}  // namespace engine::ui

ENGINE_ENUM(engine::ui::ScrollRect::MovementType, "ScrollRect.MovementType", {"Unrestricted", 0},
            {"Elastic", 1}, {"Clamped", 2});

// Settings and references are registered; velocity, drag state and the last reported position are
// left out and start afresh.
ENGINE_TYPE(engine::ui::ScrollRect, "UI.ScrollRect", engine::Component) {
    using S = engine::ui::ScrollRect;
    t.Field("content", &S::content_);
    t.Field("viewport", &S::viewport_);
    t.Field("horizontal", &S::horizontal);
    t.Field("vertical", &S::vertical);
    t.Field("movementType", &S::movementType);
    t.Field("elasticity", &S::elasticity);
    t.Field("inertia", &S::inertia);
    t.Field("decelerationRate", &S::decelerationRate);
    t.Field("scrollSensitivity", &S::scrollSensitivity);
    t.Field("horizontalScrollbar", &S::horizontalScrollbar_);
    t.Field("verticalScrollbar", &S::verticalScrollbar_);
}

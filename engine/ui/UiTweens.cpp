/*
 * Starts tweens that move one value of a UI component toward an end value. Each function returns
 * an empty handle for a null component; otherwise it hands a getter and a setter to the tween
 * library and passes the result through Bound, which ties the tween to the component. The lambdas
 * capture the component as a raw pointer, so that tie is what keeps them from running after it is
 * gone.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {
// The target must be the same object the lambdas captured; with another target, the tween's life
// would no longer follow the pointer it uses.
Tween Bound(Tween t, const Object* target) {
    return t.SetTarget(target);
}
}  // namespace

Tween DOAnchorPos(RectTransform* rt, Vec2 e, float d) {
    if (!rt) return Tween();
    return Bound(Tween::To([rt] { return rt->GetAnchoredPosition(); },
                           [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, e, d),
                 rt);
}

Tween DOAnchorPosX(RectTransform* rt, float e, float d) {
    if (!rt) return Tween();
    // The setter reads y afresh at every step and replaces only x, so a DOAnchorPosY can run on
    // the same rectangle at the same time. From (10, 50), a step to x = 60 while y has moved to 45
    // writes (60, 45).
    return Bound(
        Tween::To([rt] { return rt->GetAnchoredPosition().x; },
                  [rt](float v) { rt->SetAnchoredPosition(Vec2(v, rt->GetAnchoredPosition().y)); }, e, d),
        rt);
}

Tween DOAnchorPosY(RectTransform* rt, float e, float d) {
    if (!rt) return Tween();
    // Mirror of the x version: x is read at each step, not remembered from the start, so movement
    // along x in the meantime survives.
    return Bound(
        Tween::To([rt] { return rt->GetAnchoredPosition().y; },
                  [rt](float v) { rt->SetAnchoredPosition(Vec2(rt->GetAnchoredPosition().x, v)); }, e, d),
        rt);
}

Tween DOSizeDelta(RectTransform* rt, Vec2 e, float d) {
    if (!rt) return Tween();
    return Bound(Tween::To([rt] { return rt->GetSizeDelta(); }, [rt](Vec2 v) { rt->SetSizeDelta(v); }, e, d),
                 rt);
}

Tween DOPunchAnchorPos(RectTransform* rt, Vec2 punch, float d, int vibrato, float elasticity) {
    if (!rt) return Tween();
    // The punch works on three-component vectors, so the position goes in with z = 0 and z is
    // dropped again on the way back.
    return Bound(Tween::Punch([rt] { return Vec3(rt->GetAnchoredPosition(), 0.f); },
                              [rt](Vec3 v) { rt->SetAnchoredPosition(Vec2(v)); }, Vec3(punch, 0.f), d,
                              vibrato, elasticity),
                 rt);
}

Tween DOColor(Graphic* g, Color e, float d) {
    if (!g) return Tween();
    return Bound(Tween::To([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, e, d), g);
}

Tween DOFade(Graphic* g, float a, float d) {
    if (!g) return Tween();
    // Only the alpha has an end value, but the setter still writes a whole colour, so a DOColor
    // running on the same graphic writes the same field.
    return Bound(Tween::ToAlpha([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, a, d), g);
}

Tween DOFade(CanvasGroup* group, float a, float d) {
    if (!group) return Tween();
    return Bound(
        Tween::To([group] { return group->GetAlpha(); }, [group](float v) { group->SetAlpha(v); }, a, d),
        group);
}

Tween DOFillAmount(Image* image, float e, float d) {
    if (!image) return Tween();
    return Bound(Tween::To([image] { return image->GetFillAmount(); },
                           [image](float v) { image->SetFillAmount(v); }, e, d),
                 image);
}

Tween DOValue(Slider* slider, float e, float d, bool snapping) {
    if (!slider) return Tween();
    // Rounding happens in the setter only; the end value itself stays unrounded. With snapping,
    // 2.4 is set as 2 and 2.5 as 3, and an end value of 7.6 finishes at 8.
    return Bound(
        Tween::To([slider] { return slider->GetValue(); },
                  [slider, snapping](float v) { slider->SetValue(snapping ? std::round(v) : v); }, e, d),
        slider);
}

Tween DONormalizedPos(ScrollRect* scroll, Vec2 e, float d) {
    if (!scroll) return Tween();
    // Writes both axes at each step; to scroll along one axis and leave the other to the user,
    // take one of the single-axis versions below.
    return Bound(Tween::To([scroll] { return scroll->GetNormalizedPosition(); },
                           [scroll](Vec2 v) { scroll->SetNormalizedPosition(v); }, e, d),
                 scroll);
}

Tween DOHorizontalNormalizedPos(ScrollRect* scroll, float e, float d) {
    if (!scroll) return Tween();
    return Bound(Tween::To([scroll] { return scroll->GetHorizontalNormalizedPosition(); },
                           [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); }, e, d),
                 scroll);
}

Tween DOVerticalNormalizedPos(ScrollRect* scroll, float e, float d) {
    if (!scroll) return Tween();
    return Bound(Tween::To([scroll] { return scroll->GetVerticalNormalizedPosition(); },
                           [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, e, d),
                 scroll);
}

}  // namespace engine::ui

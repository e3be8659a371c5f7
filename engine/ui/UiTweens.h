#pragma once
// Tween shortcuts for UI values, bound to their component (killed with it; found by Tweens::Kill(c)):
//   engine::ui::DOAnchorPosY(rect, -200.f, 0.3f).SetEase(engine::Ease::OutBack);
//   engine::ui::DOFade(group, 0.f, 0.2f).OnComplete([go] { go->SetActive(false); });
// A null component gives an empty handle whose calls do nothing.

#include "engine/math/Types.h"
#include "engine/tween/Tweens.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;

Tween DOAnchorPos(RectTransform* rt, Vec2 endValue, float duration);
Tween DOAnchorPosX(RectTransform* rt, float endValue, float duration);
Tween DOAnchorPosY(RectTransform* rt, float endValue, float duration);
Tween DOSizeDelta(RectTransform* rt, Vec2 endValue, float duration);
Tween DOPunchAnchorPos(RectTransform* rt, Vec2 punch, float duration, int vibrato = 10,
                       float elasticity = 1.f);

Tween DOColor(Graphic* g, Color endValue, float duration);
Tween DOFade(Graphic* g, float endAlpha, float duration);
Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOFillAmount(Image* image, float endValue, float duration);
// snapping rounds the value shown on the way.
Tween DOValue(Slider* slider, float endValue, float duration, bool snapping = false);
Tween DONormalizedPos(ScrollRect* scroll, Vec2 endValue, float duration);
Tween DOHorizontalNormalizedPos(ScrollRect* scroll, float endValue, float duration);
Tween DOVerticalNormalizedPos(ScrollRect* scroll, float endValue, float duration);

}  // namespace engine::ui

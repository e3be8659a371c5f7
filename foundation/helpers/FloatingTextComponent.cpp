/*
 * Runs one floating text from its style to its end. Initialize copies what the animation needs out
 * of the style, activates the object and restarts the coroutine, which each frame samples the
 * curves and gradient by elapsed time, finds the start point on the screen and moves the text away
 * from it. When the time is up the object is switched off, which lets its pool hand it out again.
 */
#include "foundation/helpers/FloatingTextComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/RandomSource.h"

using engine::Vec3;

// Fills only references that are still empty, so those set in content stay.
void FloatingTextComponent::OnEnable() {
    if (!text) text = GetComponentInChildren<engine::ui::Text>(true);
    if (!icon) icon = GetComponentInChildren<engine::ui::Image>(true);
    if (!outline) outline = GetComponentInChildren<engine::ui::Outline>(true);
    if (!rectTransform) rectTransform = GetComponent<engine::ui::RectTransform>();
}

void FloatingTextComponent::Initialize(const ScriptableText& style, const Vec3& position,
                                       const std::string& message, engine::Camera* camera) {
    // Called directly so that the references are resolved here, whatever the engine has run so
    // far.
    OnEnable();
    if (engine::ui::Outline* o = outline.Get()) {
        o->SetEnabled(style.useOutline);
        if (style.useOutline) {
            o->effectColor = style.outlineColor;
            o->effectDistance = style.outlineEffectDistance;
        }
    }
    cam = camera;
    engine::ui::Text* t = text.Get();
    if (t != nullptr && style.font) t->SetFont(style.font.Get());
    if (engine::ui::Image* i = icon.Get()) {
        i->SetEnabled(style.useIcon);
        if (style.useIcon) {
            if (auto* rt = i->GetGameObject()->GetComponent<engine::ui::RectTransform>()) {
                rt->SetAnchoredPosition(style.iconPosition);
                rt->SetSizeDelta(style.iconSize);
            }
            i->SetSprite(style.icon.Get());
        }
    }
    fontSize = static_cast<float>(style.fontSize);
    // The size reached when the size curve reads 1: a font size of 20 with an increase of 10 gives
    // 30.
    amount = fontSize + static_cast<float>(style.increaseAmount);
    if (t != nullptr) t->SetFontSize(style.fontSize);
    colorGradient = style.colorGradient;
    animCurveX = style.animCurveX;
    animCurveY = style.animCurveY;
    fontSizeAnimCurve = style.fontSizeAnimation;
    // A curve without keys adds no length (it reads 0).
    animDuration = std::max(animCurveX.LastKeyTime(), animCurveY.LastKeyTime());
    startPosition = style.onScreen ? style._screenPosition() : position;
    onScreen = style.onScreen;
    animationDirection = style.animationDirection;
    if (t != nullptr) t->SetText(message);
    GetGameObject()->SetActive(true);
    // Ends a run still in progress, so that two coroutines do not drive the same text.
    StopAllCoroutines();
    StartCoroutine(AnimateCR());
}

engine::Coroutine FloatingTextComponent::AnimateCR() {
    if (!cam) cam = engine::Camera::Main();
    float timer = 0.f;
    engine::Color iconColor(1, 1, 1, 1);
    if (engine::ui::Image* i = icon.Get()) iconColor = i->GetColor();
    double last = engine::Time::RealtimeSinceStartupAsDouble();
    // The longer position curve sets the length; the size curve and gradient do not extend it.
    // With curve ends at 0.5 and 1.2 it runs for 1.2 seconds, and a length of 0 skips straight to
    // the hiding below.
    while (timer < animDuration) {
        // Fetched anew after each wait, since the camera may be gone by then.
        engine::Camera* camera = cam.Get();
        if (!onScreen && camera == nullptr) co_return;  // the camera is gone: stop where it is
        const float x = animCurveX.Evaluate(timer);
        const float y = animCurveY.Evaluate(timer);
        engine::ui::Text* t = text.Get();
        if (t != nullptr && amount != 0.f) {
            // Going from 20 to 30 with the curve at 0.5 sets 25; fractions are cut off.
            t->SetFontSize(static_cast<int>(
                fontSize + engine::Mathf::Clamp01(fontSizeAnimCurve.Evaluate(timer)) * (amount - fontSize)));
        }
        const engine::Color c = colorGradient.Evaluate(timer);
        if (t != nullptr) t->SetColor(c);
        if (engine::ui::Image* i = icon.Get())
            i->SetColor(engine::Color(iconColor.r, iconColor.g, iconColor.b, c.a));
        const Vec3 screen = onScreen ? startPosition : camera->WorldToScreenPoint(startPosition);
        // Behind the camera this frame (not last frame's depth: a reused object would vanish at once).
        if (screen.z < 0.f) {
            GetGameObject()->SetActive(false);
            co_return;
        }
        GetTransform()->SetPosition(screen);
        if (t != nullptr) {
            // The curves are fractions of animationDirection: y at 0.25 with a direction of 80
            // moves the text by 20.
            t->GetTransform()->SetLocalPosition(Vec3(engine::Mathf::Clamp01(x) * animationDirection.x,
                                                     engine::Mathf::Clamp01(y) * animationDirection.y, 0.f));
            // Enabled only once placed and coloured, because a full run leaves the text disabled.
            t->SetEnabled(true);
        }
        co_await engine::NextFrame();
        const double now = engine::Time::RealtimeSinceStartupAsDouble();
        timer += static_cast<float>(now - last);
        last = now;
    }
    if (engine::ui::Text* t = text.Get()) {
        t->SetEnabled(false);
        t->GetTransform()->SetLocalPosition(Vec3(0.f));
    }
    GetGameObject()->SetActive(false);
}

ENGINE_TYPE(FloatingTextComponent, "FloatingTextComponent", engine::Component) {
    t.Field("text", &FloatingTextComponent::text);
    t.Field("icon", &FloatingTextComponent::icon);
    t.Field("outline", &FloatingTextComponent::outline);
}

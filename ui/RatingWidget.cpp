/*
 * Animates one rating bar. Fill stops an earlier run and starts FillCR, which resets the bar,
 * plays a punch and then the fill, and at a rating of 1 or more shows the full badge and raises
 * OnFull. The sequence has the widget's own transform as its target, which is how Reset and
 * OnDisable find and complete it.
 */
#include "ui/RatingWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"

namespace Game {

void RatingWidget::OnDisable() {
    // Completing rather than killing takes the punch to its end, so the widget is not left at a
    // scale from the middle of it.
    engine::Tweens::Complete(GetTransform());
}

void RatingWidget::Reset() {
    // Old tweens must finish before the fill is set to 0; completed later, they would put the old
    // rating back.
    engine::Tweens::Complete(GetTransform());
    if (engine::ui::Image* f = filler.Get()) f->SetFillAmount(0.f);
    if (engine::GameObject* b = full.Get()) b->SetActive(false);
    if (engine::ui::Text* t = m_categoryName.Get()) {
        GameManager* gm = GameManager::inst;
        const bool ice = gm && gm->GetLevel() && gm->GetLevel()->levelMode == ELevelMode::Ice_Sculpt;
        const std::string& key = ice ? m_iceText : m_normalText;
        // An empty key leaves the label's text as it is.
        if (!key.empty()) t->SetText(Brae::Txt::TextManager::T(key, "global"));
    }
}

float RatingWidget::GetFillAmount() const {
    const engine::ui::Image* f = filler.Get();
    return f ? f->GetFillAmount() : 0.f;
}

float RatingWidget::Fill(float rating, bool instantaneous) {
    if (fill_.IsRunning()) StopCoroutine(fill_);
    // A rating of 0.5 at speed 2 takes 0.25 seconds. This is the bar's movement alone; the opening
    // punch and fillDelay come on top. A speed of 0 or less fills at once and avoids the division.
    const float fillTime = instantaneous || fillSpeed <= 0.f ? 0.f : rating / fillSpeed;
    fill_ = StartCoroutine(FillCR(rating, fillTime));
    return fillTime;
}

engine::Coroutine RatingWidget::FillCR(float rating, float fillTime) {
    Reset();
    engine::Transform* self = GetTransform();
    auto seq = engine::Sequence::Create();
    seq.SetTarget(self);
    seq.Append(engine::DOPunchScale(self, beforeFillPunchScale, beforeFillPunchScaleDuration,
                                    beforeFillPunchScaleVibrato, beforeFillPunchScaleElasticity));
    if (engine::ui::Image* f = filler.Get()) {
        // The curve changes only the amount drawn; the fill time and the test for a full bar use
        // the plain rating.
        auto t = engine::ui::DOFillAmount(f, visualCurve.Evaluate(rating), fillTime).SetEase(fillEase);
        if (fillTime > 0.f) t.SetDelay(fillDelay);
        seq.Append(t);
    }
    // The wait also ends when the sequence is no longer active, so a killed one cannot hold the
    // coroutine. With no fill time the badge follows without waiting for the punch.
    if (fillTime > 0.f) co_await engine::WaitWhile([seq] { return seq.IsActive() && !seq.IsComplete(); });
    if (rating >= 1.f) {
        if (engine::GameObject* b = full.Get()) {
            b->SetActive(true);
            if (fillTime > 0.f)
                engine::DOPunchScale(b->GetTransform(), fullScalePunch, fullScalePunchDuration,
                                     fullScalePunchVibrato, fullScalePunchElasticity)
                    .SetDelay(fullScalePunchDelay);
        }
        // Raised for instantaneous fills too, and also when no badge object is set.
        if (OnFull.HasSubscribers()) OnFull.Invoke();
    }
}

}  // namespace Game

ENGINE_TYPE(Game::RatingWidget, "Game.RatingWidget", engine::Component) {
    using W = Game::RatingWidget;
    t.Field("filler", &W::filler);
    t.Field("fillDelay", &W::fillDelay);
    t.Field("fillSpeed", &W::fillSpeed);
    t.Field("fillEase", &W::fillEase);
    t.Field("visualCurve", &W::visualCurve);
    t.Field("beforeFillPunchScale", &W::beforeFillPunchScale);
    t.Field("beforeFillPunchScaleDuration", &W::beforeFillPunchScaleDuration);
    t.Field("beforeFillPunchScaleVibrato", &W::beforeFillPunchScaleVibrato);
    t.Field("beforeFillPunchScaleElasticity", &W::beforeFillPunchScaleElasticity);
    t.Field("fullScalePunch", &W::fullScalePunch);
    t.Field("fullScalePunchDuration", &W::fullScalePunchDuration);
    t.Field("fullScalePunchVibrato", &W::fullScalePunchVibrato);
    t.Field("fullScalePunchElasticity", &W::fullScalePunchElasticity);
    t.Field("fullScalePunchDelay", &W::fullScalePunchDelay);
    t.Field("full", &W::full);
    t.Field("m_categoryName", &W::m_categoryName);
    t.Field("m_normalText", &W::m_normalText);
    t.Field("m_iceText", &W::m_iceText);
}

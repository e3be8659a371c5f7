#pragma once
// One of the three rating bars of the end-of-level screen: punch, fill to the rating, full badge.

#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Game {

class RatingWidget : public engine::Component {
public:
    static inline engine::Event<> OnFull;

    engine::Ref<engine::ui::Image> filler;
    float fillDelay = 0.1f;
    float fillSpeed = 1.f;
    engine::Ease fillEase = engine::Ease::OutQuad;
    engine::AnimationCurve visualCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    engine::Vec3 beforeFillPunchScale{0.5f, 0.5f, 0.5f};
    float beforeFillPunchScaleDuration = 0.25f;
    int beforeFillPunchScaleVibrato = 5;
    float beforeFillPunchScaleElasticity = 1.f;
    engine::Vec3 fullScalePunch{0.4f, 0.4f, 0.4f};
    float fullScalePunchDuration = 0.3f;
    int fullScalePunchVibrato = 5;
    float fullScalePunchElasticity = 1.f;
    float fullScalePunchDelay = 0.f;
    engine::Ref<engine::GameObject> full;
    engine::Ref<engine::ui::Text> m_categoryName;
    std::string m_normalText;
    std::string m_iceText;

    void OnEnable() override { Reset(); }
    void OnDisable() override;
    void Reset();
    // Starts the fill; returns its time in seconds (0 when instantaneous).
    float Fill(float rating, bool instantaneous);
    float GetFillAmount() const;

private:
    engine::Coroutine FillCR(float rating, float fillTime);
    engine::CoroutineHandle fill_;
};

}  // namespace Game

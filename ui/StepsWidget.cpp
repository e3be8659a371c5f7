/*
 * Builds a row of icons by cloning a template and repaints them in Update when activeStep differs
 * from the value last painted. Callers run InitWith and then just set activeStep; a rebuild or a
 * re-enable resets the remembered value to -1, which forces one repaint.
 */
#include "ui/StepsWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "ui/Step.h"

void StepsWidget::Clear() {
    for (auto& s : steps)
        if (Step* icon = s.Get()) engine::DestroyImmediate(icon->GetGameObject());
    steps.clear();
}

void StepsWidget::InitWith(int numSteps) {
    Clear();
    Step* tmpl = iconTemplate.Get();
    if (!tmpl) return;
    // Zero or a negative count leaves the row empty, as the old icons are already gone.
    for (int i = 0; i < numSteps; ++i) {
        Step* icon = engine::Instantiate(tmpl, GetTransform(), false);
        if (!icon) continue;
        // Activated explicitly, so an inactive template still yields visible icons.
        icon->GetGameObject()->SetActive(true);
        icon->GetTransform()->SetLocalScale(engine::Vec3(1.f));
        steps.emplace_back(icon);
    }
    lastActiveStep = -1;
}

Step* StepsWidget::GetIcon(int i) const {
    return i >= 0 && i < GetNumSteps() ? steps[static_cast<size_t>(i)].Get() : nullptr;
}

void StepsWidget::Bounce(int step) {
    Step* icon = GetIcon(step);
    if (!icon) return;
    engine::Transform* t = icon->GetTransform();
    // Completes a running punch first, so repeated bounces start from the resting scale and do not
    // add up.
    engine::DOComplete(t);
    engine::DOPunchScale(t, bouncePunch, bouncePunchDuration, bouncePunchVibrato, bouncePunchElasticity);
}

void StepsWidget::Update() {
    if (activeStep == lastActiveStep || steps.empty()) return;
    for (int i = 0; i < GetNumSteps(); ++i) {
        Step* icon = GetIcon(i);
        if (!icon) continue;
        // With four icons and activeStep 2, icons 0 and 1 are validated, 2 is active and 3 is
        // coming.
        icon->SetState(i < activeStep    ? Step::State::Validated
                       : i == activeStep ? Step::State::Active
                                         : Step::State::Coming);
    }
    lastActiveStep = activeStep;
}

ENGINE_TYPE(StepsWidget, "StepsWidget", engine::Component) {
    t.Field("iconTemplate", &StepsWidget::iconTemplate);
    t.Field("activeStep", &StepsWidget::activeStep);
    t.Field("bouncePunch", &StepsWidget::bouncePunch);
    t.Field("bouncePunchDuration", &StepsWidget::bouncePunchDuration);
    t.Field("bouncePunchVibrato", &StepsWidget::bouncePunchVibrato);
    t.Field("bouncePunchElasticity", &StepsWidget::bouncePunchElasticity);
}

/*
 * Restarts a scale tween from fromScale to 1 each time the component is enabled.
 */
#include "ui/PopIn.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void PopIn::OnEnable() {
    engine::Transform* t = panel.Get() ? panel.Get() : GetTransform();
    // An unfinished pop is ended first, so it cannot fight the new one over the scale.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vec3(fromScale));
    engine::DOScale(t, 1.f, duration).SetEase(ease);
}

ENGINE_TYPE(PopIn, "PopIn", engine::Component) {
    t.Field("panel", &PopIn::panel);
    t.Field("fromScale", &PopIn::fromScale);
    t.Field("duration", &PopIn::duration);
    t.Field("ease", &PopIn::ease);
}

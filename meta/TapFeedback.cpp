/*
 * Plays the scale tweens that answer a tap or bring in a panel, and raises the click event, even
 * when there is no object to punch.
 */
#include "meta/TapFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void TapFeedback::Play(engine::GameObject* pressed) {
    if (pressed) {
        engine::Transform* t = pressed->GetTransform();
        // Finishes a punch still running, so quick taps start from the resting scale instead of
        // adding up.
        engine::Tweens::Complete(t);
        engine::DOPunchScale(t, engine::Vec3(0.12f), 0.25f, 6, 0.6f).SetUpdate(true);
    }
    if (OnClick.HasSubscribers()) OnClick.Invoke();
}

void TapFeedback::Enter(engine::GameObject* panel) {
    if (!panel) return;
    engine::Transform* t = panel->GetTransform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vec3(0.6f));
    engine::DOScale(t, engine::Vec3(1.f), 0.35f).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

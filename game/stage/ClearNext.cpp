/*
 * Shows the clear and next buttons of a step according to its progression, and slides the next
 * button to a new place once enough is done. LateUpdate polls the step and calls RefreshUI when
 * the progression differs from lastProgression, with -1 used to request another refresh. The slide
 * is tracked by two flags: nextTweening while it runs and nextMoved once it has finished. A reset
 * of the step puts the button back and clears both flags.
 */
#include "game/stage/ClearNext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/Step.h"
#include "game/flow/Steps.h"

namespace Game {

Step* ClearAndNextUI::GetStep() const {
    return step.Get();
}

void ClearAndNextUI::Awake() {
    // Taken before any slide can move the button, since RestoreNext returns to it and MoveNext
    // takes its z from it.
    if (engine::GameObject* n = next.Get()) nextDefaultPosition = n->GetTransform()->GetLocalPosition();
    step = GetComponentInParent<Step>();
    if (Step* s = step.Get())
        resetToken = s->OnReset.Add(this, [this] {
            // Must come before the refresh: with the flags cleared, RefreshUI can start a new
            // slide if the progression already calls for one.
            RestoreNext();
            lastProgression = -1.f;
            RefreshUI(true);
        });
}

void ClearAndNextUI::OnDestroy() {
    // The handler captures this, so it must not stay registered after the component is gone.
    if (Step* s = step.Get()) s->OnReset.Remove(resetToken);
}

void ClearAndNextUI::OnEnable() {
    lastProgression = -1.f;
    RefreshUI(false);
    OnGlobalShow.Invoke(this);
}

void ClearAndNextUI::LateUpdate() {
    Step* s = step.Get();
    if (!s) return;
    // A completed step hides both buttons on each frame, whatever the progression says.
    if (s->isComplete()) {
        if (engine::GameObject* c = clear.Get()) c->SetActive(false);
        if (engine::GameObject* n = next.Get()) n->SetActive(false);
        return;
    }
    if (s->GetProgression() != lastProgression) RefreshUI(false);
}

void ClearAndNextUI::RefreshUI(bool force) {
    Step* s = step.Get();
    if (!s) return;
    const float p = s->GetProgression();
    // An override above 0 replaces this instance's own threshold; 0 or less leaves it in force.
    const float d = MinAnimateNextProgressionOverride > 0.f ? MinAnimateNextProgressionOverride
                                                            : minAnimateNextProgression;
    // With minProgression 0.3 and a slide threshold of 0.8, a progression of 0.5 shows both
    // buttons in place and 0.8 starts the slide. The next button also needs the step's permission.
    if (engine::GameObject* n = next.Get()) n->SetActive(p >= minProgression && s->AllowsToGoToNextStep());
    nextCompletedLook = p >= d;
    if (engine::GameObject* c = clear.Get()) {
        c->SetActive(p >= minProgression);
        // Undoes the zero scale that OnlyShowNext leaves behind.
        if (p >= minProgression && c->GetTransform()->GetLocalScale() == engine::Vec3(0.f))
            c->GetTransform()->SetLocalScale(engine::Vec3(1.f));
    }
    if (force || !nextTweening) {
        if (p >= d && moveNext && !nextMoved) MoveNext();
        lastProgression = s->GetProgression();
    } else {
        // During a slide the value is kept unequal to the real progression, so LateUpdate
        // refreshes again until the slide has ended.
        lastProgression = -1.f;
    }
}

void ClearAndNextUI::MoveNext() {
    engine::GameObject* n = next.Get();
    if (!n) return;
    engine::Transform* t = n->GetTransform();
    // The configured position has only x and y, so the depth comes from the starting position.
    const engine::Vec3 target(moveNextAnchoredPosition, nextDefaultPosition.z);
    // A delay alone is enough to need a tween; only when both are 0 does the button jump at once.
    if (moveNextDuration != 0.f || moveNextDelay != 0.f) {
        nextTweening = true;
        engine::DOLocalMove(t, target, moveNextDuration)
            .SetDelay(moveNextDelay)
            .SetEase(moveNextEase)
            .OnComplete([this, self = engine::Ref<ClearAndNextUI>(this)] {
                // The tween may outlive this component, so the reference is checked before any
                // member is touched.
                if (!self.Get()) return;
                nextTweening = false;
                nextMoved = true;
                OnMovedNext.Invoke();
            })
            .OnKill([this, self = engine::Ref<ClearAndNextUI>(this)] {
                // nextMoved stays false when a slide is killed early, so a later refresh may start
                // it again.
                if (self.Get()) nextTweening = false;
            });
    } else {
        t->SetLocalPosition(target);
        nextMoved = true;
        OnMovedNext.Invoke();
    }
}

void ClearAndNextUI::RestoreNext() {
    if (engine::GameObject* n = next.Get()) {
        // Kill first, or a running tween would pull the button away from the restored position.
        engine::Tweens::Kill(n->GetTransform());
        n->GetTransform()->SetLocalPosition(nextDefaultPosition);
    }
    nextTweening = false;
    nextMoved = false;
}

void ClearAndNextUI::OnlyShowNext() {
    if (engine::GameObject* n = next.Get()) n->SetActive(true);
    // Hidden by scale instead of by deactivating. The slide below starts whatever moveNext and the
    // threshold say.
    if (engine::GameObject* c = clear.Get()) c->GetTransform()->SetLocalScale(engine::Vec3(0.f));
    nextCompletedLook = true;
    MoveNext();
}

void ClearAndNextUI::ClearClicked() {
    // The buttons are not touched here; the OnReset handler added in Awake restores them.
    if (Step* s = step.Get()) s->Reset();
}

void ClearAndNextUI::NextClicked() {
    // With the flag set, a click does not advance the steps from here.
    if (overrideNext) return;
    if (GameManager::inst)
        if (Steps* steps = GameManager::inst->GetSteps()) steps->GoToNextStep(0.f, true);
}

}  // namespace Game

ENGINE_TYPE(Game::ClearAndNextUI, "Game.ClearAndNextUI", engine::Component) {
    t.Field("clear", &Game::ClearAndNextUI::clear);
    t.Field("next", &Game::ClearAndNextUI::next);
    t.Field("overrideNext", &Game::ClearAndNextUI::overrideNext);
    t.Field("nextCompletedColor", &Game::ClearAndNextUI::nextCompletedColor);
    t.Field("moveNext", &Game::ClearAndNextUI::moveNext);
    t.Field("moveNextAnchoredPosition", &Game::ClearAndNextUI::moveNextAnchoredPosition);
    t.Field("moveNextDuration", &Game::ClearAndNextUI::moveNextDuration);
    t.Field("moveNextDelay", &Game::ClearAndNextUI::moveNextDelay);
    t.Field("moveNextEase", &Game::ClearAndNextUI::moveNextEase);
    t.Field("minProgression", &Game::ClearAndNextUI::minProgression);
    t.Field("minAnimateNextProgression", &Game::ClearAndNextUI::minAnimateNextProgression);
    t.Method("ClearClicked", &Game::ClearAndNextUI::ClearClicked);
    t.Method("NextClicked", &Game::ClearAndNextUI::NextClicked);
}

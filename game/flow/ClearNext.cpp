/*
 * Drives a step's Clear and Next buttons from the step's progression. Awake records their default
 * look and place and hooks the clicks; LateUpdate calls RefreshUI when the progression differs
 * from the last one handled. RefreshUI shows and restyles the buttons and starts the move of Next
 * once the threshold is reached. The flags nextTweening and nextMoved keep that move from starting
 * twice, and a step reset undoes it through RestoreNext. Storing -1 in lastProgression requests
 * another refresh.
 */
#include "game/flow/ClearNext.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/behaviours/SimpleUIAnimator.h"
#include "game/flow/GameManager.h"
#include "game/flow/Step.h"
#include "game/flow/Steps.h"

namespace Game {

Step* ClearAndNextUI::GetStep() const {
    return step.Get();
}

namespace {
engine::ui::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}
// Unlike RectOf, this needs a non-null object. A UI rectangle yields its anchored position with z
// = 0, anything else its local position; SetPlace writes back the same kind of value.
engine::Vec3 PlaceOf(engine::GameObject* go) {
    if (engine::ui::RectTransform* rt = RectOf(go)) return engine::Vec3(rt->GetAnchoredPosition(), 0.f);
    return go->GetTransform()->GetLocalPosition();
}
void SetPlace(engine::GameObject* go, const engine::Vec3& p) {
    if (engine::ui::RectTransform* rt = RectOf(go))
        rt->SetAnchoredPosition(engine::Vec2(p));
    else
        go->GetTransform()->SetLocalPosition(p);
}
// New anchors with no visible jump: the rectangle stays where it is on screen.
void SetAnchorsKeepingPlace(engine::GameObject* go, engine::Vec2 min, engine::Vec2 max) {
    engine::ui::RectTransform* rt = RectOf(go);
    if (!rt) return;
    engine::Transform* t = go->GetTransform();
    // Brings the transform up to date before its world position is read. The same anchored
    // position means another place under new anchors, so the saved world position is written back
    // at the end.
    rt->ApplyToTransform();
    const engine::Vec3 world = t->GetPosition();
    rt->SetAnchorMin(min);
    rt->SetAnchorMax(max);
    rt->ApplyToTransform();
    t->SetPosition(world);
}
engine::ui::Button* FirstButton(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::ui::Button>(true) : nullptr;
}
}  // namespace

void ClearAndNextUI::Awake() {
    if (engine::GameObject* n = next.Get()) {
        nextDefaultPosition = PlaceOf(n);
        if (engine::ui::RectTransform* rt = RectOf(n)) {
            nextDefaultAnchorMin = rt->GetAnchorMin();
            nextDefaultAnchorMax = rt->GetAnchorMax();
        }
        // Next may still be sliding in: its home is where the slide ends.
        nextSimpleUIAnimator = n->GetComponent<SimpleUIAnimator>();
        // An animator that has not yet run its Awake has no home to give, so the place read above
        // is kept.
        if (SimpleUIAnimator* a = nextSimpleUIAnimator.Get(); a && a->isInitialized())
            nextDefaultPosition = engine::Vec3(a->GetAnchoredPosition(), nextDefaultPosition.z);
    }
    if (engine::GameObject* c = clear.Get()) clearDefaultScale = c->GetTransform()->GetLocalScale();
    if (engine::ui::Graphic* g = nextImage.Get()) defaultNextImageColor = g->GetColor();
    if (engine::ui::Image* bg = nextBgImage.Get()) defaultNextBgImageSprite = bg->GetSprite();
    // With overrideNext set, the click is left for other code to handle.
    if (!overrideNext)
        if (engine::ui::Button* b = FirstButton(next.Get()))
            b->onClick.Add(this, &ClearAndNextUI::NextClicked);
    if (engine::ui::Button* b = FirstButton(clear.Get())) b->onClick.Add(this, &ClearAndNextUI::ClearClicked);
    step = GetComponentInParent<Step>();
    // RestoreNext runs first because it clears the move flags; the forced refresh then judges the
    // buttons afresh and could move Next again if the progression were still high enough.
    if (Step* s = step.Get())
        resetToken = s->OnReset.Add(this, [this] {
            RestoreNext();
            lastProgression = -1.f;
            RefreshUI(true);
        });
}

// The step may outlive this component, so its handler is removed by token.
void ClearAndNextUI::OnDestroy() {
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
    // Repeated every frame while the step is complete, so a button shown by other code is hidden
    // again.
    if (s->isComplete()) {
        if (engine::GameObject* c = clear.Get()) c->SetActive(false);
        if (engine::GameObject* n = next.Get()) n->SetActive(false);
        return;
    }
    // Exact comparison works here because lastProgression is a stored copy of the same getter's
    // value.
    if (s->GetProgression() != lastProgression) RefreshUI(false);
}

// Two thresholds apply. With minProgression 0.1 and a completed threshold of 0.8, a progression of
// 0.5 shows the buttons in their default look, and 0.9 also switches Next to its completed look
// and lets it move. Next additionally needs the step's permission to show.
void ClearAndNextUI::RefreshUI(bool force) {
    Step* s = step.Get();
    if (!s) return;
    const float p = s->GetProgression();
    // A positive override replaces this component's own threshold; zero or less leaves it in
    // force.
    const float d = MinAnimateNextProgressionOverride > 0.f ? MinAnimateNextProgressionOverride
                                                            : minAnimateNextProgression;
    if (engine::GameObject* n = next.Get()) n->SetActive(p >= minProgression && s->AllowsToGoToNextStep());
    nextCompletedLook = p >= d;
    if (engine::ui::Graphic* g = nextImage.Get()) {
        g->SetColor(nextCompletedLook ? nextCompletedColor : defaultNextImageColor);
        if (auto* anim = g->GetGameObject()->GetComponentInChildren<engine::Animation>(true))
            anim->SetEnabled(nextCompletedLook);
    }
    if (engine::ui::Image* bg = nextBgImage.Get())
        bg->SetSprite(nextCompletedLook ? nextBgImageCompleted.Get() : defaultNextBgImageSprite.Get());
    if (engine::GameObject* c = clear.Get()) c->SetActive(p >= minProgression);
    // An unforced refresh during the move stores -1, so LateUpdate refreshes again each frame
    // until the tween ends and the progression can be recorded.
    if (force || !nextTweening) {
        if (p >= d && moveNext && !nextMoved) MoveNext();
        lastProgression = s->GetProgression();
    } else {
        lastProgression = -1.f;
    }
}

void ClearAndNextUI::MoveNext() {
    engine::GameObject* n = next.Get();
    if (!n) return;
    // Its appear slide would fight the move (and replay it when Next shows again).
    if (SimpleUIAnimator* a = nextSimpleUIAnimator.Get()) a->SetEnabled(false);
    // Anchors change before the tween starts, because the target position is measured from the new
    // ones.
    SetAnchorsKeepingPlace(n, moveNextAnchorMin, moveNextAnchorMax);
    const engine::Vec3 target(moveNextAnchoredPosition, nextDefaultPosition.z);
    // With no duration and no delay, Next is placed at once and the event fires within this call.
    if (moveNextDuration != 0.f || moveNextDelay != 0.f) {
        nextTweening = true;
        engine::Ref<engine::GameObject> ref(n);
        engine::Ref<ClearAndNextUI> self(this);
        // The callbacks check their references because Next or this component may be destroyed
        // before the tween ends. The transform is set as the tween's target so that RestoreNext
        // can kill it. A killed move clears nextTweening but leaves nextMoved unset, so it can be
        // started again.
        engine::Tween::To([ref] { return ref.Get() ? PlaceOf(ref.Get()) : engine::Vec3(0.f); },
                          [ref](engine::Vec3 p) {
                              if (ref.Get()) SetPlace(ref.Get(), p);
                          },
                          target, moveNextDuration)
            .SetTarget(n->GetTransform())
            .SetDelay(moveNextDelay)
            .SetEase(moveNextEase)
            .OnComplete([this, self] {
                if (!self.Get()) return;
                nextTweening = false;
                nextMoved = true;
                OnMovedNext.Invoke();
            })
            .OnKill([this, self] {
                if (self.Get()) nextTweening = false;
            });
    } else {
        SetPlace(n, target);
        nextMoved = true;
        OnMovedNext.Invoke();
    }
}

void ClearAndNextUI::RestoreNext() {
    // A reset brings Clear back too, after OnlyShowNext shrank it away.
    if (engine::GameObject* c = clear.Get()) c->GetTransform()->SetLocalScale(clearDefaultScale);
    if (engine::GameObject* n = next.Get()) {
        // Killed first, or the running move would overwrite the place restored below. The anchors
        // then go back before the position, which is measured from them.
        engine::Tweens::Kill(n->GetTransform());
        if (engine::ui::RectTransform* rt = RectOf(n)) {
            rt->SetAnchorMin(nextDefaultAnchorMin);
            rt->SetAnchorMax(nextDefaultAnchorMax);
        }
        SetPlace(n, nextDefaultPosition);
    }
    nextTweening = false;
    nextMoved = false;
}

// Clear is shrunk to nothing instead of deactivated, because the next RefreshUI may activate it
// again; the zero scale survives that. Next moves here even when moveNext is off.
void ClearAndNextUI::OnlyShowNext() {
    if (engine::GameObject* n = next.Get()) n->SetActive(true);
    if (engine::GameObject* c = clear.Get()) c->GetTransform()->SetLocalScale(engine::Vec3(0.f));
    nextCompletedLook = true;
    if (engine::ui::Image* bg = nextBgImage.Get()) bg->SetSprite(nextBgImageCompleted.Get());
    MoveNext();
}

// Touches neither button itself; they are restored by the handler Awake adds to the step's
// OnReset.
void ClearAndNextUI::ClearClicked() {
    if (Step* s = step.Get()) s->Reset();
}

// The flag is tested again because it may be set after Awake hooked the click, and the method can
// also be called by its registered name.
void ClearAndNextUI::NextClicked() {
    if (overrideNext) return;
    if (GameManager::inst)
        if (Steps* steps = GameManager::inst->GetSteps()) steps->GoToNextStep(0.f, true);
}

}  // namespace Game

// The defaults recorded in Awake and the move flags are not registered, since they are worked out
// at run time.
ENGINE_TYPE(Game::ClearAndNextUI, "Game.ClearAndNextUI", engine::Component) {
    t.Field("clear", &Game::ClearAndNextUI::clear);
    t.Field("next", &Game::ClearAndNextUI::next);
    t.Field("overrideNext", &Game::ClearAndNextUI::overrideNext);
    t.Field("nextImage", &Game::ClearAndNextUI::nextImage);
    t.Field("nextBgImage", &Game::ClearAndNextUI::nextBgImage);
    t.Field("nextBgImageCompleted", &Game::ClearAndNextUI::nextBgImageCompleted);
    t.Field("nextCompletedColor", &Game::ClearAndNextUI::nextCompletedColor);
    t.Field("moveNext", &Game::ClearAndNextUI::moveNext);
    t.Field("moveNextAnchorMin", &Game::ClearAndNextUI::moveNextAnchorMin);
    t.Field("moveNextAnchorMax", &Game::ClearAndNextUI::moveNextAnchorMax);
    t.Field("moveNextAnchoredPosition", &Game::ClearAndNextUI::moveNextAnchoredPosition);
    t.Field("moveNextDuration", &Game::ClearAndNextUI::moveNextDuration);
    t.Field("moveNextDelay", &Game::ClearAndNextUI::moveNextDelay);
    t.Field("moveNextEase", &Game::ClearAndNextUI::moveNextEase);
    t.Field("minProgression", &Game::ClearAndNextUI::minProgression);
    t.Field("minAnimateNextProgression", &Game::ClearAndNextUI::minAnimateNextProgression);
    t.Method("ClearClicked", &Game::ClearAndNextUI::ClearClicked);
    t.Method("NextClicked", &Game::ClearAndNextUI::NextClicked);
}

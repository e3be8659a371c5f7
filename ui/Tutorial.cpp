/*
 * Runs one hint as a single coroutine that lives from OnEnable to OnDisable. Hint() waits out a
 * finger left down, then the delay, then fades the group in and keeps watching for a touch. Both
 * ways out switch the component's own object off, so the hint returns only when something enables
 * it again.
 */
#include "ui/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/input/GameUIUtils.h"

namespace Game {

namespace {

bool ReleasedOverScene() {
    if (!engine::Input::GetMouseButtonUp(0)) return false;
    const engine::Vec3 p = engine::Input::MousePosition();
    return !GameUIUtils::HitsUI({p.x, p.y});
}

// True on each frame of a press, so once fading starts the hint goes at touch-down, not at release
// as during the delay.
bool HeldOverScene() {
    if (!engine::Input::GetMouseButton(0)) return false;
    const engine::Vec3 p = engine::Input::MousePosition();
    return !GameUIUtils::HitsUI({p.x, p.y});
}

}  // namespace

void Tutorial::ShowGroup(bool on, float alpha) {
    if (engine::ui::CanvasGroup* g = group.Get()) {
        g->SetAlpha(alpha);
        g->GetGameObject()->SetActive(on);
    }
}

void Tutorial::Dismiss() {
    ShowGroup(false, 0.f);
    GetGameObject()->SetActive(false);
}

// A missing game manager, step list or current step counts as not finished. After true the caller
// must leave the coroutine at once.
bool Tutorial::StopsForFinishedStep() {
    if (!disableIfStepComplete) return false;
    GameManager* gm = GameManager::inst;
    Steps* steps = gm ? gm->GetSteps() : nullptr;
    Step* step = steps ? steps->GetCurrentStep() : nullptr;
    if (!step || step->GetProgression() < 1.f) return false;
    GetGameObject()->SetActive(false);
    return true;
}

engine::Coroutine Tutorial::Hint() {
    ShowGroup(false, 0.f);
    // A finger still down from the last action is not hesitation: the wait starts at its release.
    while (waitForInitialRelease &&
           (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0))) {
        if (StopsForFinishedStep()) co_return;
        co_await engine::NextFrame();
    }
    // With waitForInitialRelease set, this is reached only on a frame with no press and no
    // release, so the earlier action's release cannot count as a tap below.
    const float start = engine::Time::GetTime();
    while (engine::Time::GetTime() - start < delay) {
        if (StopsForFinishedStep()) co_return;
        if (ReleasedOverScene()) {
            Dismiss();
            co_return;
        }
        co_await engine::NextFrame();
    }
    const float fadeStart = engine::Time::GetTime();
    while (true) {
        if (StopsForFinishedStep()) co_return;
        if (HeldOverScene()) {
            Dismiss();
            co_return;
        }
        // With a fadeDuration of 0.5, 0.2 s gives alpha 0.4. Zero skips the division and shows the
        // hint at once.
        const float t = fadeDuration > 0.f ? (engine::Time::GetTime() - fadeStart) / fadeDuration : 1.f;
        ShowGroup(true, engine::Mathf::Clamp01(t));
        co_await engine::NextFrame();
    }
}

}  // namespace Game

ENGINE_TYPE(Game::Tutorial, "Game.Tutorial", engine::Component) {
    using T = Game::Tutorial;
    t.Field("waitForInitialRelease", &T::waitForInitialRelease)
        .Field("delay", &T::delay)
        .Field("fadeDuration", &T::fadeDuration)
        .Field("disableIfStepComplete", &T::disableIfStepComplete)
        .Field("group", &T::group);
}

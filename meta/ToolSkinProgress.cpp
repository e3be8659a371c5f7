/*
 * Animates the bar on entering the menu: StartProgress reads the level day, shows the root if a
 * skin is still to come, and moves the fill from the previous day's share to this day's. One
 * coroutine handle is kept, so a new run replaces the last.
 */
#include "meta/ToolSkinProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "game/flow/GameManager.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "ui/UIManager.h"

using Game::GameManager;

void ToolSkinProgress::Awake() {
    if (engine::GameObject* r = mRoot.Get()) r->SetActive(false);
}

void ToolSkinProgress::Start() {
    // Each return to the menu shows how far the day brought the next skin.
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s != GameManager::State::Menu || !GetGameObject()->IsActiveInHierarchy()) return;
        // Stops the earlier run, or two coroutines would write the same fill.
        StopCoroutine(running_);
        running_ = StartCoroutine(StartProgress());
    });
    const GameManager* gm = GameManager::inst;
    // The menu may have been entered before this subscription, in which case no event would start
    // the first run.
    if (gm && gm->GetState() == GameManager::State::Menu) running_ = StartCoroutine(StartProgress());
}

void ToolSkinProgress::OnDestroy() {
    GameManager::OnStateChanged.RemoveAll(this);
}

void ToolSkinProgress::CalculateProgress(int day, float& current, float& target) {
    // Day 5 runs from 1/3 to 2/3. Day 6 has remainder 0, which as a target means a full bar, so it
    // runs from 2/3 to 1. Adding 3 before the second remainder keeps day 0 and below from going
    // negative.
    current = static_cast<float>(((day - 1) % 3 + 3) % 3) / 3.f;
    const int m = (day % 3 + 3) % 3;
    target = m == 0 ? 1.f : static_cast<float>(m) / 3.f;
}

bool ToolSkinProgress::Shows(int day) {
    // The last skin, Tool008, unlocks on day 3 * 8 - 2 = 22, so day 21 is the last with a bar.
    return ABTest2_8_0::IsToolSkins() && day < kLastDay;
}

void ToolSkinProgress::SetFill(float f) {
    if (engine::ui::Image* img = mProgressImage.Get()) img->SetFillAmount(f);
}

engine::Coroutine ToolSkinProgress::StartProgress() {
    SetFill(0.f);
    engine::Log::Info("ToolSkinProgress StartProgress");
    const int day = UIManager::inst ? UIManager::inst->GetLevelDay() : 1;
    if (!Shows(day)) co_return;
    if (engine::GameObject* r = mRoot.Get()) r->SetActive(true);
    float current = 0.f, target = 0.f;
    CalculateProgress(day, current, target);
    SetFill(current);
    // Holds the old fill for a second so the player sees where it started.
    for (float waited = 0.f; waited < 1.f; waited += engine::Time::DeltaTime())
        co_await engine::NextFrame();
    while (current < target) {
        // The fill grows by 1 per second, so a third takes about a third of a second; the clamp
        // lands it exactly on the target.
        current = std::min(target, current + engine::Time::DeltaTime());
        SetFill(current);
        co_await engine::NextFrame();
    }
}

ENGINE_TYPE(ToolSkinProgress, "ToolSkinProgress", engine::Component) {
    t.Field("mProgressImage", &ToolSkinProgress::mProgressImage);
    t.Field("mRoot", &ToolSkinProgress::mRoot);
}

/*
 * Shows on a slider whether a level has been reached: InitUI binds the node and sets the bar at
 * once, and PlayAni fills it over aniTime.
 */
#include "meta/LevelProgressBarView.h"

#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "meta/LevelNode.h"
#include "ui/UiTemplates.h"

// Waits a single frame, so a joining view without an animation can be awaited like the others.
engine::Coroutine LevelProgressBase::PlayAni() {
    co_await engine::NextFrame();
}

LevelProgressBarView* LevelProgressBarView::Create(engine::Transform* parent) {
    return UiTemplates::CreateWith<LevelProgressBarView>("LevelProgressBarView", parent);
}

void LevelProgressBarView::InitUI(LevelNode* node) {
    Data = node;
    if (engine::ui::Slider* s = progressBar.Get()) s->SetValue(node && node->GetProgress() == 1 ? 1.f : 0.f);
}

// Differs from InitUI for a level not yet reached, which shows 0.2 here and 0 there.
void LevelProgressBarView::UpdateProgress() {
    if (engine::ui::Slider* s = progressBar.Get()) s->SetValue(Data && Data->GetProgress() == 1 ? 1.f : 0.2f);
}

float LevelProgressBarView::Value() const {
    const engine::ui::Slider* s = progressBar.Get();
    return s ? s->GetValue() : 0.f;
}

// The wait runs beside the tween and lasts equally long. Without a slider it still takes aniTime,
// but OnPlayAniFinish is not called.
engine::Coroutine LevelProgressBarView::PlayAni() {
    if (engine::ui::Slider* s = progressBar.Get()) {
        engine::ui::DOValue(s, 1.f, aniTime, false).OnComplete([this] {
            if (OnPlayAniFinish) OnPlayAniFinish();
        });
    }
    co_await engine::WaitForSeconds(aniTime);
}

ENGINE_TYPE(LevelProgressBase, "Game.LevelProgressBase", engine::Component) {}
ENGINE_TYPE(LevelProgressBarView, "Game.LevelProgressBarView", LevelProgressBase) {
    t.Field("progressBar", &LevelProgressBarView::progressBar);
    t.Field("aniTime", &LevelProgressBarView::aniTime);
}

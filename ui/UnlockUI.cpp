/*
 * Draws progress between two neighbouring unlock levels and hands over an item when the bar fills.
 * FirstUnlockAtOrAbove picks the segment and ComputeProgression turns it into a fill before and
 * after the level. Show draws the resting value and searches from the level after the current one,
 * while Animate searches from the completed level itself, so a level that reaches an unlock ends
 * on a full bar there and on the next segment in Show. Static events announce the fill's start and
 * end and the gift's bounce.
 */
#include "ui/UnlockUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"
#include "services/unlocks/Unlocks.h"

int UnlockUI::FirstUnlockAtOrAbove(int level) const {
    const Game::Unlocks* u = unlocks.Get();
    if (!u) return -1;
    // The scan stops at the first match, so the nearest unlock is found only if the levels are in
    // ascending order. ComputeProgression relies on the same order when it takes entry i - 1 as
    // the segment's start.
    const std::vector<int>& levels = u->GetUnlockLevels();
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] >= level) return static_cast<int>(i);
    return -1;
}

bool UnlockUI::HasUnlockLeft(int level) const {
    return FirstUnlockAtOrAbove(level) >= 0;
}

std::pair<float, float> UnlockUI::ComputeProgression(int i, int level) const {
    // Needs unlocks to be set and i to be a valid index. Show and Animate ensure both by returning
    // on -1 first.
    const std::vector<int>& levels = unlocks->GetUnlockLevels();
    const float target = static_cast<float>(levels[static_cast<size_t>(i)]);
    const float base = i == 0 ? 0.f : static_cast<float>(levels[static_cast<size_t>(i - 1)]);
    // Guards the division below against a zero or negative span. The equal fills returned make
    // Animate skip its tween.
    if (base >= target) {
        engine::Log::Error("Wrong setup for UnlockUI: {} two unlocks have the same level around index: {}",
                           GetGameObject()->GetName(), i);
        return {0.f, 0.f};
    }
    const float span = target - base;
    const float lv = static_cast<float>(level);
    // With unlocks at 5 and 10 and level 7, the span is 5 and the fills are 0.2 before and 0.4
    // after. Level 10 gives 0.8 and 1.
    return {1.f - std::clamp((target - lv + 1.f) / span, 0.f, 1.f),
            1.f - std::clamp((target - lv) / span, 0.f, 1.f)};
}

void UnlockUI::SetFill(float f) {
    if (engine::ui::Image* p = progress.Get()) p->SetFillAmount(f);
}

void UnlockUI::SyncPercent() {
    engine::ui::Text* t = percent.Get();
    if (!t) return;
    const float fill = progress.Get() ? progress->GetFillAmount() : 0.f;
    // Halves go to the even neighbour.
    t->SetText(std::to_string(static_cast<int>(std::nearbyint(fill * 100.f))) + "%");
}

void UnlockUI::Hide() {
    if (engine::GameObject* g = group.Get()) g->SetActive(false);
}

void UnlockUI::Show(int currentLevel) {
    // Hidden first, so the group stays off when no unlock is left.
    Hide();
    const int i = FirstUnlockAtOrAbove(currentLevel + 1);
    if (i < 0) return;
    if (engine::GameObject* g = group.Get()) g->SetActive(true);
    SetFill(ComputeProgression(i, currentLevel).second);
    SyncPercent();
}

ScriptableItem* UnlockUI::Animate(int level, float& duration) {
    Hide();
    // Written before any return, so the caller gets 0 when nothing is animated.
    duration = 0.f;
    const int i = FirstUnlockAtOrAbove(level);
    if (i < 0) return nullptr;
    // The next item not yet handed out, which need not be the one listed at i.
    auto* item = dynamic_cast<ScriptableItem*>(unlocks->GetCurrentUnlockItem());
    if (engine::GameObject* g = group.Get()) g->SetActive(true);
    const auto [previous, current] = ComputeProgression(i, level);
    SetFill(previous);
    SyncPercent();
    // The fills can be equal: at level 0 with a first unlock at 5, both clamp to 0 and no sequence
    // is built.
    if (previous < current) {
        engine::Sequence seq = engine::Tweens::CreateSequence();
        seq.AppendCallback([] {
            if (OnProgressing.HasSubscribers()) OnProgressing.Invoke(true);
        });
        engine::Ref<UnlockUI> self(this);
        seq.Append(engine::Tween::Float(previous, current, progressionAnimDuration,
                                        [self](float v) {
                                            // The tween may outlast this component, so each update
                                            // checks the reference.
                                            if (UnlockUI* s = self.Get()) {
                                                s->SetFill(v);
                                                s->SyncPercent();
                                            }
                                        })
                       .SetDelay(progressionAnimDelay)
                       .SetEase(progressionAnimEase));
        seq.AppendCallback([] {
            if (OnProgressing.HasSubscribers()) OnProgressing.Invoke(false);
        });
        seq.SetTarget(GetGameObject());
        duration = progressionAnimDelay + progressionAnimDuration;
        // Short of a full bar, the sequence ends with the fill and no item is handed over.
        if (current < 1.f) return nullptr;
        seq.AppendInterval(giftPunchDelay);
        seq.AppendCallback([] {
            if (OnBounceGift.HasSubscribers()) OnBounceGift.Invoke();
        });
        if (engine::GameObject* g = gift.Get())
            seq.Append(engine::DOPunchScale(g->GetTransform(), giftScalePunch, giftPunchDuration,
                                            giftPunchVibrato, giftPunchElasticity));
        // With the default timings a full bar takes 0.5 + 0.75 + 0 + 0.5 = 1.75 seconds, against
        // 1.25 for a partial one.
        duration += giftPunchDelay + giftPunchDuration;
    } else if (current < 1.f) {
        return nullptr;
    }
    if (!item) engine::Log::Error("UnlockUI: {} unlock item: {} is null", GetGameObject()->GetName(), i);
    return item;
}

void UnlockUI::SetCurrentUnlockIndex() {
    if (Game::Unlocks* u = unlocks.Get()) u->SetCurrentUnlockIndex();
}

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename its
// registered field.
ENGINE_TYPE(UnlockUI, "Game.UnlockUI", engine::Component) {
    t.Field("unlocks", &UnlockUI::unlocks);
    t.Field("group", &UnlockUI::group);
    t.Field("progress", &UnlockUI::progress);
    t.Field("percent", &UnlockUI::percent);
    t.Field("gift", &UnlockUI::gift);
    t.Field("giftScalePunch", &UnlockUI::giftScalePunch);
    t.Field("giftPunchDuration", &UnlockUI::giftPunchDuration);
    t.Field("giftPunchDelay", &UnlockUI::giftPunchDelay);
    t.Field("giftPunchVibrato", &UnlockUI::giftPunchVibrato);
    t.Field("giftPunchElasticity", &UnlockUI::giftPunchElasticity);
    t.Field("progressionAnimDuration", &UnlockUI::progressionAnimDuration);
    t.Field("progressionAnimDelay", &UnlockUI::progressionAnimDelay);
    t.Field("progressionAnimEase", &UnlockUI::progressionAnimEase);
}

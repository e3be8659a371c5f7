/*
 * Opens the cloud by way of a rewarded video. A tap on rvButton requests it, and its reward
 * callback updates LevelUnitManger and then starts PlayAni on the map. PlayAni works with two
 * instances: a short-lived twin grows and fades on the old spot, while this cloud is hidden, moved
 * through its callbacks and shown again if a locked level id is left. The model has to be updated
 * first, because PlayAni reads the new cloundLockedLevelId from it.
 */
#include "meta/LevelCloundView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelUnitManger.h"
#include "meta/OstrelButton.h"
#include "services/ads/AdHandler.h"
#include "ui/UiTemplates.h"

LevelCloundView* LevelCloundView::Create(engine::Transform* parent, std::function<void()> onCallBack) {
    LevelCloundView* cloud = UiTemplates::CreateWith<LevelCloundView>("LevelCloundView", parent);
    if (cloud) cloud->OnMainLevelUIMove = std::move(onCallBack);
    return cloud;
}

void LevelCloundView::Start() {
    if (OstrelButton* b = rvButton.Get()) b->OnButtonClick = [this] { OnClickRVButton(); };
}

void LevelCloundView::OnDestroy() {
    // The click handler holds a bare this, so it must not outlive the cloud.
    if (OstrelButton* b = rvButton.Get()) b->OnButtonClick = nullptr;
}

void LevelCloundView::OnClickRVButton() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    // The cloud may be destroyed while the video runs, so the callback goes through a Ref and
    // checks it.
    engine::Ref<LevelCloundView> self(this);
    ads->PlayRewardedAd(
        "level_unlock_rv",
        [self] {
            LevelCloundView* c = self.Get();
            LevelMainUIView* m = c ? c->map.Get() : nullptr;
            if (!c || !m) return;
            LevelUnitManger* model = LevelUnitManger::Instance();
            LevelNode* under = model->GetLevelNode(model->cloundLockedLevelId);
            // Raised before UpdateCloundLockedLevel, so the event carries the ids as they stood
            // before the unlock. A missing node reports cloud 0.
            LevelMainUIView::Raise(LevelMainUIView::CloudNewLevelSelection, under ? under->config.clound : 0,
                                   model->curUnlockedId);
            model->UpdateCloundLockedLevel(model->cloundLockedLevelId, true, false);
            m->ShowBlocker(true, 2.8f);
            // The map hosts the coroutine because PlayAni switches this cloud's own object off
            // partway.
            m->StartCoroutine(c->PlayAni());
        },
        [](const std::string* reason) {
            engine::Log::Error("Cloud video failed: {}", reason ? *reason : "");
        });
}

// Only starts the two tweens and returns. Removing the cloud afterwards is left to the caller.
void LevelCloundView::PlayCloseClound() {
    engine::Transform* t = GetTransform();
    engine::DOScale(t, 1.6f, closeDuration).SetEase(engine::Ease::OutQuad);
    if (auto* g = GetComponent<engine::ui::CanvasGroup>()) engine::ui::DOFade(g, 0.f, closeDuration);
}

engine::Coroutine LevelCloundView::PlayAni() {
    LevelUnitManger* model = LevelUnitManger::Instance();
    const int newId = model->cloundLockedLevelId;
    // Looked up before LastUnlockedLevelId is overwritten below, since the event reports the
    // previous cloud.
    LevelNode* was = model->GetLevelNode(model->LastUnlockedLevelId);
    LevelMainUIView::Raise(LevelMainUIView::OnLevelCloundUnlockEvent, was ? was->config.clound : 0,
                           isAutoUnlock, model->curUnlockedId);
    model->LastUnlockedLevelId = newId;
    LevelMainUIView::Raise(LevelMainUIView::OnItemUnlockEffect);
    // A second cloud parts where this one was, while this one moves on.
    engine::Ref<LevelCloundView> second(Create(GetTransform()->GetParent(), nullptr));
    if (LevelCloundView* s = second.Get()) {
        UiTemplates::SetLocalPosition(s->GetTransform(), GetTransform()->GetLocalPosition());
        // The twin is there only to be seen, so its button is hidden and cannot start another
        // video.
        if (OstrelButton* b = s->rvButton.Get()) b->GetGameObject()->SetActive(false);
        s->PlayCloseClound();
    }
    const float length = closeDuration;
    GetGameObject()->SetActive(false);
    LevelMainUIView* m = map.Get();
    if (m) m->PlayParticalEffect();
    co_await engine::WaitForSeconds(0.3f);
    // The map moves while this cloud is hidden, and OnSetCloundPos runs before it is shown again,
    // so the jump to the new place is not seen. With id 0 it stays hidden.
    if (OnMainLevelUIMove) OnMainLevelUIMove();
    engine::Log::Error("云朵关闭动画time:{}", length);
    if (newId != 0) {
        if (OnSetCloundPos) OnSetCloundPos();
        GetGameObject()->SetActive(true);
    }
    co_await engine::WaitForSeconds(length);
    // The twin lives 0.3 s plus closeDuration, 1.3 s by default, so its 1 s tweens are over by
    // then.
    if (LevelCloundView* s = second.Get()) engine::Destroy(s->GetGameObject());
    co_await engine::WaitForSeconds(1.f);
    co_await engine::WaitForEndOfFrame();
}

ENGINE_TYPE(LevelCloundView, "Game.LevelCloundView", engine::Component) {
    t.Field("rvButton", &LevelCloundView::rvButton);
    t.Field("closeDuration", &LevelCloundView::closeDuration);
}

/*
 * Pays a one-time coin gift and then opens the rating dialog. Show resets the panel and scales it
 * in, and a tap starts FlyCoin, which handles the payment, saves the taken mark and waits. Hide
 * then shrinks the panel, and OnHidePop opens the dialog, switches the object off and runs the
 * caller's callback. The claim flag covers one showing, while the saved mark covers later
 * sessions.
 */
#include "ui/GameRateUsRewardUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/rewards/Rewarder.h"
#include "ui/AnimatedButtonViewL.h"

namespace {
constexpr const char* kTakenKey = "showRateUsReward";
}

bool GameRateUsRewardUI::ShouldOffer() {
    // A key that was never written reads as 0, which means not taken.
    return RateUs_Reward_Open && engine::PlayerPrefs::GetInt(kTakenKey, 0) != 1;
}

void GameRateUsRewardUI::Start() {
    if (engine::ui::Text* t = m_rewardMoney.Get()) t->SetText(std::to_string(RateUsRewardUICount));
    if (engine::ui::Button* b = m_claimButton.Get()) b->onClick.Add(this, [this] { AddClaimButton(); });
}

void GameRateUsRewardUI::OnEnable() {
    // The linked object is hidden while this panel is enabled and switched on again by OnDisable,
    // whatever its state was before.
    if (engine::GameObject* c = m_currencyGo.Get()) c->SetActive(false);
}

void GameRateUsRewardUI::OnDisable() {
    if (engine::GameObject* c = m_currencyGo.Get()) c->SetActive(true);
}

void GameRateUsRewardUI::Show(std::function<void()> endCall) {
    m_endCall = std::move(endCall);
    m_isClaim = false;
    // Undoes what AddClaimButton did in an earlier showing; otherwise the button would stay
    // disabled.
    if (engine::ui::Button* b = m_claimButton.Get()) {
        b->SetInteractable(true);
        b->GetTransform()->SetLocalScale(engine::Vec3(1.f));
        if (auto* a = b->GetComponent<AnimatedButtonViewL>()) a->SetEnabled(true);
    }
    engine::Transform* centre = m_center.Get();
    if (centre) centre->SetLocalScale(engine::Vec3(0.f));
    if (engine::ui::CanvasGroup* g = CanvasGroup.Get()) {
        g->SetAlpha(1.f);
        g->GetTransform()->SetLocalScale(engine::Vec3(1.f));
    }
    if (centre) engine::DOScale(centre, engine::Vec3(1.f), kScaleSeconds).SetEase(engine::Ease::OutBack);
}

void GameRateUsRewardUI::AddClaimButton() {
    // One gift per showing, however often the button is tapped.
    if (m_isClaim) return;
    m_isClaim = true;
    if (engine::ui::Button* b = m_claimButton.Get()) {
        b->SetInteractable(false);
        if (auto* a = b->GetComponent<AnimatedButtonViewL>()) a->SetEnabled(false);
        b->GetTransform()->SetLocalScale(engine::Vec3(1.f));
    }
    StartCoroutine(FlyCoin(RateUsRewardUICount));
}

engine::Coroutine GameRateUsRewardUI::FlyCoin(int amount) {
    Rewarder* r = rewarder.Get();
    // The GameManager's rewarder is the fallback when none is set on this component.
    if (!r && Game::GameManager::inst) r = Game::GameManager::inst->rewarder.Get();
    const Reward gift(Currency::Coin, amount);
    if (r)
        r->Give(&gift);
    else
        engine::Log::Error("Rate-us gift: no reward queue; {} coins not paid", amount);
    // Saved before the wait, so quitting during those 2.6 seconds does not bring the offer back.
    engine::PlayerPrefs::SetInt(kTakenKey, 1);
    engine::PlayerPrefs::Save();
    co_await engine::WaitForSeconds(kShowCoinsSeconds);
    Hide();
}

void GameRateUsRewardUI::Hide() {
    if (engine::Transform* c = m_center.Get())
        engine::DOScale(c, engine::Vec3(0.f), kScaleSeconds).SetEase(engine::Ease::OutSine);
    // Waits the same 0.5 seconds as the shrink, so the object is switched off only when the tween
    // has had its time. From tap to callback this makes about 2.6 + 0.5 = 3.1 seconds.
    Invoke("OnHidePop", kScaleSeconds);
}

void GameRateUsRewardUI::OnHidePop() {
    engine::PublisherSdk::Instance().ShowRateUs();
    GetGameObject()->SetActive(false);
    // Moved out and cleared first, so the callback may call Show again without its new callback
    // being wiped.
    std::function<void()> end = std::move(m_endCall);
    m_endCall = nullptr;
    if (end) end();
}

ENGINE_TYPE(GameRateUsRewardUI, "GameRateUsRewardUI", engine::Component) {
    using G = GameRateUsRewardUI;
    t.Field("CanvasGroup", &G::CanvasGroup);
    t.Field("m_claimButton", &G::m_claimButton);
    t.Field("m_rewardMoney", &G::m_rewardMoney);
    t.Field("m_center", &G::m_center);
    t.Field("m_currencyGo", &G::m_currencyGo);
    t.Field("rewarder", &G::rewarder);
    t.Field("RateUsRewardUICount", &G::RateUsRewardUICount);
    // Hide passes this name to Invoke as a string, so the two must change together.
    t.Method("OnHidePop", &G::OnHidePop);
    t.Method("AddClaimButton", &G::AddClaimButton);
}

#pragma once
// A one-time coin gift offered before the store's rating dialog: claimed with a tap, then it closes into
// the dialog. Shown only while its switch is on and the gift has not been taken.

#include <functional>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class Rewarder;
namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine::ui

class GameRateUsRewardUI : public engine::Component {
public:
    static inline bool RateUs_Reward_Open = false;
    static constexpr float kScaleSeconds = 0.5f;
    static constexpr float kShowCoinsSeconds = 2.6f;

    engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
    engine::Ref<engine::ui::Button> m_claimButton;
    engine::Ref<engine::ui::Text> m_rewardMoney;
    engine::Ref<engine::Transform> m_center;
    engine::Ref<engine::GameObject> m_currencyGo;
    engine::Ref<Rewarder> rewarder;
    int RateUsRewardUICount = 450;

    // Whether the prompt shows the gift first.
    static bool ShouldOffer();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The caller enables the panel's object first.
    void Show(std::function<void()> endCall);
    void AddClaimButton();
    void Hide();
    void OnHidePop();
    bool IsClaimed() const { return m_isClaim; }

private:
    engine::Coroutine FlyCoin(int amount);
    bool m_isClaim = false;
    std::function<void()> m_endCall;
};

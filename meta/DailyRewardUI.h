#pragma once
// The daily reward calendar: one reward per claim along a fixed cycle of days. Free once 24 hours have
// passed since the last claim, at once after a rewarded video otherwise; it opens by itself in the menu at
// most once per 24 hours while a free claim waits, and a menu button shows whether one does.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "meta/DailyRewardGroups.h"

class DailyRewardItemUI;
class GiftDistribution;
class Rewarder;
namespace engine::ui {
class Button;
}
namespace Game {
class Unlocks;
}

class DailyRewardUI : public engine::Component {
public:
    static inline bool Daily_Reward_Open = false;
    // (day in the week 1..7, claimed without a video, coins)
    static inline engine::Event<int, bool, int> OnDailyRewardClaimed;
    static constexpr const char* kDayKey = "DailyReward_Day";
    static constexpr const char* kClaimTimeKey = "DailyRewardClaimTime";
    static constexpr const char* kShownTimeKey = "DailyRewardShownTime";
    static constexpr const char* kRateShownKey = "DailyRewardShow";

    DailyRewardGroups m_rewardGroups;
    engine::Ref<Rewarder> rewarder;
    engine::Ref<Game::Unlocks> unlocks;
    // The gift box that hands over a box day's item.
    engine::Ref<GiftDistribution> giftDistributionPopup;
    engine::Ref<engine::GameObject> menuCurrencyGo;
    // The calendar panel (shown when open), the menu's daily button and its claim badge.
    engine::Ref<engine::GameObject> calendar;
    engine::Ref<engine::ui::Button> dailyButton;
    engine::Ref<engine::GameObject> dailyCanClaimAnchor;

    static void CheckShowDailyRewardPop();
    // How often the check ran in this run (the debug panel shows it).
    static inline int checkCalls = 0;
    // 2: no calendar yet (first day); 1: shown or claimed within the last 24 hours; 0: due.
    static int GetShownState();
    static int CurrentDay();
    static DailyRewardUI* Find();

    void Awake() override;
    void OnDestroy() override;

    void Open();
    void Hide();
    bool IsOpen() const;
    void FreshUI();
    void OnClaimReward();
    void OnClaimRvReward();
    void OnTapClaim(bool isFree);
    void NoNeedButton();
    bool FreeClaimReady() const;
    const DailyRewardData* CurrentData() const { return hasData_ ? &m_data : nullptr; }

private:
    void Bind();
    // Box day: the unlock item goes to the player through the gift box, or the replacement's coins when
    // none is left. Returns whether the calendar refreshes now (not while the gift box is up).
    bool OpenGift(const DailyRewardData& data);
    void AfterGift();
    void Show(engine::GameObject* go, bool on);

    engine::Ref<engine::ui::Button> m_claimButton;
    engine::Ref<engine::ui::Button> m_claimRvButton;
    std::vector<engine::Ref<DailyRewardItemUI>> items_;
    DailyRewardData m_data;
    bool hasData_ = false;
    bool bound_ = false;
    bool claiming_ = false;
};

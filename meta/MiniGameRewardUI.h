#pragma once
// The lucky box: on every third game day a row of closed boxes; the first opens for free, each further one
// after a video. Once per showing a box holds the best prize (the next unlock item, or coins when none is
// left); the others hold ordinary rewards, each drawn at most once.

#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "meta/MiniGameRewardDataGroup.h"

class GiftDistribution;
class MiniGameRewardItemUI;
class Rewarder;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Game {
class Unlocks;
}

class MiniGameRewardUI : public engine::Component {
public:
    static constexpr int EVERY_LEVEL_ENTER = 3;
    static constexpr int MINIGAME_START_LEVEL = 2;
    static inline bool Luck_MiniGame_Open = false;
    static inline bool ShowingMiniGame = false;
    // (first box of the showing, reward type, boxes opened)
    static inline engine::Event<bool, EMiniGameRewardType, int> OnMiniGameRewardClaimed;

    MiniGameRewardDataGroup m_rewardGroup;
    engine::Ref<Game::Unlocks> m_unlocks;
    // The gift box that hands over an item prize.
    engine::Ref<GiftDistribution> giftDistributionPopup;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Text> m_bestRewardCount;
    engine::Ref<engine::GameObject> m_bestRewardCoin, m_bestRewardItem;
    std::vector<engine::Ref<MiniGameRewardItemUI>> m_rewardItems;
    engine::Ref<engine::ui::Button> m_noNeedButton, m_continueButton;

    static MiniGameRewardUI* Find();
    static void CheckShowDailyRewardPop();
    static bool GetShownState(int day);
    // Shown, or waiting for the menu to be free on its day: the menu's other screens wait for it.
    static bool IsUpOrDue();

    void Awake() override;
    void OnDestroy() override;
    void Show();
    void CloseMiniGamePop();
    // The reward of the box being opened (drawn before the count grows).
    MiniGameRewardData GetRewardData();
    void OpenItem(const MiniGameRewardData& reward);
    int OpenedCount() const { return m_openItemCount; }

private:
    // Today's check (show or skip) has not been made yet.
    static bool IsCheckDue();
    engine::Coroutine GainReward(MiniGameRewardData reward, int openedAt);
    engine::Coroutine ShowWhenTheMenuIsFree();
    engine::CoroutineHandle waiting_;
    static constexpr int kFreeFrames = 10;
    bool HasItem() const;
    int m_openItemCount = 0;
    std::vector<MiniGameRewardData> m_otherRewardCopy;
    bool m_alreadyWinBestReward = false;
};

#pragma once
// One box's reward in the lucky box: coins or an item, and how many coins.

enum class EMiniGameRewardType { Coin = 0, Item = 1 };

struct MiniGameRewardData {
    EMiniGameRewardType m_rewardType = EMiniGameRewardType::Coin;
    int m_count = 0;
};

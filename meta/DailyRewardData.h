#pragma once
// What one day of the calendar pays: coins or a surprise box, and how many.

enum class EDailyRewaradType { Coin_Reward = 0, Surprise_Box_Small = 1, Surprise_Box_Big = 2 };

struct DailyRewardData {
    EDailyRewaradType rewardType = EDailyRewaradType::Coin_Reward;
    int itemCount = 0;
};

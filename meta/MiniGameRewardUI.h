#pragma once
// The lucky-box mini-game.

#include "engine/core/Component.h"

class MiniGameRewardUI : public engine::Component {
public:
    static inline bool Luck_MiniGame_Open = false;
    static void CheckShowDailyRewardPop() {}
};

#pragma once
// The shop's coin button: coins for a rewarded video, more as the days go by.

#include <string>

#include "engine/core/Component.h"

class Rewarder;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class ShopCoinRvButton : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::ui::Button> button;
    int getCoinValue = 15;

    // 15 in the first days, then 20 doubling every five days, at most 320.
    static int AmountForDay(int day);
    static std::string ConvertValueToString(int value);

    void Awake() override;
    void OnEnable() override;
    void GetCoin();
};

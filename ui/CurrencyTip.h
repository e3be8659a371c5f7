#pragma once
// A short toast that a currency is missing or was spent; gone after two seconds or at the next press.

#include "engine/core/Component.h"
#include "services/wallet/Currency.h"

namespace engine::ui {
class Text;
}

enum class CurrencyTipType { None = 0, NotEnoughCurrency = 1, CostedCurrency = 2 };

class CurrencyTip : public engine::Component {
public:
    engine::Ref<engine::ui::Text> tipText;
    engine::Ref<engine::ui::Text> costText;
    engine::Ref<engine::GameObject> notEnoughTipObj;
    engine::Ref<engine::GameObject> costedTipObj;

    static CurrencyTip* Create(Currency currency, CurrencyTipType tipType, int num);
    void ShowTip(Currency currency, CurrencyTipType tipType, int num);
    void HideTip();
    void Update() override;

private:
    bool shownThisFrame_ = false;
};

/*
 * Offers coins for a video, in an amount worked out from the day whenever the button is enabled.
 * OnEnable stores the amount and writes its short form on the label; a tap runs GetCoin, which
 * plays the advert and pays through the Rewarder on success.
 */
#include "meta/ShopCoinRvButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/TapFeedback.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/startup/switches/ABTest3_0_0.h"

int ShopCoinRvButton::AmountForDay(int day) {
    const int n = day / 5;
    if (n <= 0) return 15;
    // Past five doublings the cap holds, so the power is never taken where it would overflow.
    if (n > 5) return 320;
    // Day 12 gives n = 2 and 20 << 1 = 40; day 25 gives n = 5 and 20 << 4 = 320.
    const int amount = 20 << (n - 1);
    if (amount > 319) return 320;
    return amount < 16 ? 15 : amount;
}

std::string ShopCoinRvButton::ConvertValueToString(int value) {
    if (value >= 1000000) {
        // Decimals are cut, not rounded: 1234567 becomes 123 / 100 and reads 1.23M. 1200000 has no
        // second decimal to show and reads 1.2M, and 2000000 reads 2M.
        const double m = std::floor(value / 10000.0) / 100.0;
        if (m == std::floor(m)) return engine::Format::CSharp("{0}M", static_cast<int>(m));
        return m > std::floor(value / 100000.0) / 10.0 ? engine::Format::CSharp("{0:F2}M", m)
                                                       : engine::Format::CSharp("{0:F1}M", m);
    }
    if (value >= 1000) {
        // One decimal, also cut: 1999 reads 1.9k and 2050 reads 2k.
        const double k = std::floor(value / 100.0) / 10.0;
        if (k == std::floor(k)) return engine::Format::CSharp("{0}k", static_cast<int>(k));
        return engine::Format::CSharp("{0:F1}k", k);
    }
    return std::to_string(value);
}

void ShopCoinRvButton::Awake() {
    if (!ABTest3_0_0::Idle_mechanic_tutorial()) GetGameObject()->SetActive(false);
    TapFeedback::Bind(button.Get(), this, [this] { GetCoin(); });
}

void ShopCoinRvButton::OnEnable() {
    const Game::GameManager* gm = Game::GameManager::inst;
    const int day = gm ? gm->GetDay() : 0;
    engine::Log::Info("number:{}", day / 5);
    getCoinValue = AmountForDay(day);
    if (engine::ui::Text* t = coinText.Get()) t->SetText(ConvertValueToString(getCoinValue));
}

void ShopCoinRvButton::GetCoin() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    // The success handler captures this number and not the component, so the payout matches the
    // offer even if the button is gone when the video ends.
    const int amount = getCoinValue;
    ads->PlayRewardedAd(
        "shopMoreCoinsRV",
        [amount] {
            Reward r(Currency::Coin, amount);
            if (Rewarder* rw = Rewarder::Instance()) rw->Give(&r);
        },
        [](const std::string* why) {
            engine::Log::Error("Shop coins video failed: {}", why ? *why : std::string("no reason"));
        });
}

ENGINE_TYPE(ShopCoinRvButton, "ShopCoinRvButton", engine::Component) {
    t.Field("coinText", &ShopCoinRvButton::coinText);
    t.Field("button", &ShopCoinRvButton::button);
}

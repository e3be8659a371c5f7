#pragma once
// The game-side advert policy: interstitial opportunities after steps and at state changes, the banners,
// the floating texts for a missing advert or a lack of coins, and every buy intent of the item strips and
// the skill upgrades, paid with coins or with a rewarded video.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/wallet/Currency.h"

class AdManager : public engine::Component {
public:
    using FailureCallback = std::function<void(const std::string*)>;

    std::string adNotAvailable = "adnotavailable";
    std::string notEnoughCurrencyPrefix = "notenough";
    int adNotAvailableFloatingText = 1;
    int notEnoughCurrencyFloatingText = 1;

    static inline engine::Ref<AdManager> inst;
    static inline engine::Event<> OnAdNotAvailable;
    static inline engine::Event<Currency> OnNotEnoughCurrency;
    static inline engine::Event<std::string> OnPurchased;

    void Start() override;
    void OnDestroy() override;

    void OnBuyIntent(const std::string& id, std::function<void()> onSuccess, FailureCallback onFailure);
    void ShowAdNotAvailable();
    void ShowNotEnoughCoins(Currency currency);
    static std::string PostProcessId(const std::string& id);
    // Placement of a rewarded purchase of the id.
    static std::string RewardedPlacement(const std::string& id);

    // The game's seams: the item strip's select intent, a deactivated step's location and a new game state.
    static void BuyIntent(const std::string& id, std::function<void()> onSuccess, FailureCallback onFailure);
    static void StepDeactivated(const std::string& location);
    static void StateChanged(const std::string& newStateName, bool playing);

private:
    void PayWithCoins(const std::string& id, int amount, const std::function<void()>& onSuccess,
                      const FailureCallback& onFailure);
    void PayWithVideo(const std::string& id, std::function<void()> onSuccess, FailureCallback onFailure);
    void Purchased(const std::string& id, const char* payment, const std::function<void()>& onSuccess);
    void ShowText(int style, const std::string& key);
    engine::EventToken failedToken_ = 0, unavailableToken_ = 0, upgradeToken_ = 0;
    bool started_ = false;
};

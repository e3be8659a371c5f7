#pragma once
// Offline earnings: coins for the time away, at the hourly rate of the offline-gains skill, capped per
// return. The time of leaving is kept as a UTC time; with nothing to pay the daily reward check runs.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/rewards/Reward.h"

class Rewarder;
class Skills;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class OfflineEarningsUI : public engine::Component {
public:
    struct ActiveReward {
        Reward reward;
        float hours = 0.f;
    };
    static constexpr const char* timeKey = "focusTime";

    engine::Ref<Skills> skills;
    engine::Ref<Rewarder> rewarder;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Button> validate;
    engine::Ref<engine::ui::Text> description;
    std::string descriptionFormatting = "offlineearningsbackformatting";
    std::string descriptionFormattingMinutes = "offlineearningsbackformattingmins";
    engine::Ref<engine::ui::Text> rewardAmount;
    std::string rewardFormatting = "rewardformatting";
    float showPopupDelay = 0.5f;
    Currency earningCurrency = Currency::Coin;
    int maxReward = 100;
    std::vector<ActiveReward> activeRewards;

    // Coins for `hours` away at `ratePerHour`: single-precision product, halves to even, capped.
    static int Amount(float ratePerHour, float hours, int cap);

    static OfflineEarningsUI* Find();
    bool IsPopupShown() const;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    void HasFocus();
    void Save();
    void ShowPopupInvoke();
    void GiveRewardsAndClosePopup();
    void DelayCall();

private:
    bool leftDuringAdvert_ = false;
};

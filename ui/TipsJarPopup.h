#pragma once
// The tips jar: now and then, back in the menu after a level, a jar of tips the player collects by
// watching a video. It always lets the menu chain go on, also when claimed: the coins come with the video.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/wallet/Currency.h"

class Rewarder;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class TipsJarPopup : public engine::Component {
public:
    static inline int MinLevel = 2;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Text> amount;
    std::string amountFormatting = "rewardformatting";
    engine::Ref<Rewarder> rewarder;
    engine::Ref<engine::ui::Button> claim;
    engine::Ref<engine::ui::Button> close;
    Currency jarCurrency = Currency::Coin;
    int minJarAmount = 10;
    int maxJarAmount = 30;
    float probability = 0.25f;

    int randomAmount = 0;
    // The chain's relay; cleared after each report and when the jar goes.
    engine::Event<bool> OnClose;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsShown() const;
    bool CanShow() const;
    void ShowPopup();
    void HidePopup();
    void OnTapClaim();
    void CollectAmount();
};

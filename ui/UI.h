#pragma once
// Screens and popups: what the level flow and the start-up pass use of the UI root and the popups.

#include <functional>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DailyRewardUI;
namespace Game {
class Step;
}

class UIManager : public engine::Component {
public:
    static inline UIManager* inst = nullptr;
    static inline bool addClay = false;
    static inline bool isShowClay = false;
    static inline bool isSendClayBarFull = false;
    static inline int flyMud = 0;
    static inline int MinLevelForShop = 14;
    static inline bool ShopAutoJump = false;
    static inline engine::Event<Game::Step*> OnProgressionComplete;
    static inline engine::Event<> OnSkipVIP;

    engine::Ref<DailyRewardUI> dailyRewardUI;
    engine::Ref<engine::GameObject> clayBar;
    engine::Ref<engine::GameObject> stepBar;
    engine::Ref<engine::GameObject> homeButton;
    engine::Ref<engine::GameObject> coinCounter;
    engine::Ref<engine::GameObject> vipBadge;

    void Awake() override;
    void OnDestroy() override;
    // Hides the clay bar and resets its pieces.
    void HideClayBar();
    // Sets the clay bar up for a level, once per level, unless the feature or the level says no.
    void ClayInit();
    // Once the bar is full, tells the game controller (once).
    void CheckClayBarFull(int pieces);
    // Starts the flight of mud piece 1..3 into the bar while the bar shows.
    void ShowWud(int index);
    // Dark show scene: the HUD steps aside, and comes back.
    void LightOff();
    void LightOn();
    // Opens the shop from the menu without a state interstitial.
    engine::Coroutine OpenShop();

    float ClayFill() const { return clayFill_; }
    const std::vector<int>& FlyingPieces() const { return flights_; }

private:
    float clayFill_ = 0.f;
    std::vector<int> flights_;
};

class EndOfGameScreen {
public:
    static inline bool ClaimRVShowAmount = false;
    static inline bool DirectGift = true;
    static inline engine::Event<> OnRewardCollected;
    static inline engine::Event<> OnShowPolaroid;
    static inline engine::Event<int> OnStar;
};

// The end-of-step popups: made from their templates under the UI root, gone after a while.
class EndPopupBase : public engine::Component {
public:
    float autoDestroyTime = 2.f;
    std::function<void()> destroyAction;
    void Start() override;

private:
    engine::Coroutine DestroyLater();
};

class EndEmojiPopup : public EndPopupBase {
public:
    // Null (and an error) when the template is missing.
    static EndEmojiPopup* Create();
};

class EndWordAnimPopup : public EndPopupBase {
public:
    static EndWordAnimPopup* Create();
};

class SpecialOfferPopup {
public:
    static inline int OffersIndex = 0;
};

class TipsJarPopup {
public:
    static inline int MinLevel = 2;
};

class RatingPopup {
public:
    static inline int LevelForRating = 1;
    static inline bool ShowingRateUs = false;
};

class GameRateUsRewardUI {
public:
    static inline bool RateUs_Reward_Open = false;
};

class AndroidBackButton {
public:
    static inline engine::Event<> OnBackButtonClick;
};

class GiftDistribution {
public:
    static inline engine::Event<> OnOpenGift;
    static inline engine::Event<> OnTakeGift;
};

class RatingWidget {
public:
    static inline engine::Event<> OnFull;
};

class UnlockUI {
public:
    static inline engine::Event<> OnBounceGift;
};

#pragma once
// Screens and popups: what the level flow and the start-up pass use of the UI root and the popups.

#include <functional>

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

    void Awake() override;
    void OnDestroy() override;
    // Hides the clay bar and resets its pieces.
    void HideClayBar();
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

#pragma once
// The UI root: one panel per game state, the clay bar and the HUD pieces the level flow uses.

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

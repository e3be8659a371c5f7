/*
 * Offers coins for a rewarded video. OnEnable reads the amount and writes it on the label, and the
 * reward callback pays from the same field, so the payout matches the number last shown. After
 * paying, it raises an event on the map with the current unlocked level id.
 */
#include "meta/LevelCoinRVButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelUnitManger.h"
#include "meta/OstrelButton.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/startup/switches/ABTest_3_2_0.h"

void LevelCoinRVButton::Start() {
    if (Game::GameManager::inst) _rewarder = Game::GameManager::inst->rewarder.Get();
    if (OstrelButton* b = button.Get()) b->OnButtonClick = [this] { OnClick(); };
}

void LevelCoinRVButton::OnEnable() {
    // Read at each enable, so a changed switch value appears the next time the button is shown.
    getCoinValue = ABTest_3_2_0::LevelRVCoins;
    if (engine::ui::Text* t = coinText.Get()) t->SetText(std::to_string(getCoinValue));
}

void LevelCoinRVButton::OnClick() {
    if (LevelMainUIView* m = map.Get()) m->ShowBlocker(true, 1.5f);
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    // The button may be destroyed while the video runs, so the callback checks a Ref instead of
    // holding this.
    engine::Ref<LevelCoinRVButton> self(this);
    ads->PlayRewardedAd(
        "shopMoreCoinsRV",
        [self] {
            LevelCoinRVButton* b = self.Get();
            if (!b) return;
            if (Rewarder* r = b->_rewarder.Get()) {
                // The reward is a local, so the pointer passed to Give is valid only during that
                // call.
                const Reward reward(Currency::Coin, b->getCoinValue);
                r->Give(&reward);
            }
            LevelMainUIView::Raise(LevelMainUIView::IconNewLevelSelection,
                                   LevelUnitManger::Instance()->curUnlockedId);
        },
        [](const std::string* reason) {
            engine::Log::Error("Map coins video failed: {}", reason ? *reason : "");
        });
}

ENGINE_TYPE(LevelCoinRVButton, "Game.LevelCoinRVButton", engine::Component) {
    t.Field("button", &LevelCoinRVButton::button);
    t.Field("coinText", &LevelCoinRVButton::coinText);
    t.Field("map", &LevelCoinRVButton::map);
}

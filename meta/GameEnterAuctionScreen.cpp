/*
 * Asks the player whether to play the auction and passes the answer once through OnClose, with
 * both ways out ending in Finish.
 */
#include "meta/GameEnterAuctionScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "meta/GameAuctionManager.h"
#include "meta/MetaPopup.h"
#include "meta/TapFeedback.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"

GameEnterAuctionScreen* GameEnterAuctionScreen::Create() {
    return MetaPopup::Open<GameEnterAuctionScreen>("GameEnterAuctionScreen", nullptr);
}

bool GameEnterAuctionScreen::IsDue() {
    const Game::GameManager* gm = Game::GameManager::inst;
    // Day 0 is even too, so the lower bound is needed: days 2 and 4 qualify, 0, 1 and 3 don't.
    return ABTest2_6_0DataManager::IsAuction() && gm && gm->GetDay() > 1 && gm->GetDay() % 2 == 0;
}

void GameEnterAuctionScreen::Awake() {
    if (m_SkipBtn.Get()) m_SkipBtn->SetActive(false);
    TapFeedback::Bind(bidButton.Get(), this, [this] { OnClickBid(); });
    TapFeedback::Bind(closeButton.Get(), this, [this] { OnClickClose(); });
    if (m_SkipBtn.Get())
        TapFeedback::Bind(m_SkipBtn->GetComponent<engine::ui::Button>(), this, [this] { OnClickSkip(); });
}

void GameEnterAuctionScreen::Start() {
    // Invoke finds the method by this string, so it must match the name registered with t.Method
    // below.
    Invoke("ShowSkipBtn", 3.f);
}

void GameEnterAuctionScreen::OnDestroy() {
    // Dropped without a call: a screen destroyed from elsewhere gives no answer.
    OnClose = nullptr;
}

void GameEnterAuctionScreen::ShowSkipBtn() {
    if (m_SkipBtn.Get()) m_SkipBtn->SetActive(true);
}

void GameEnterAuctionScreen::OnClickBid() {
    // Both hold once Finish has used the callback and destroyed the screen, so a late tap can't
    // call Bid again.
    if (!OnClose && IsDestroyed()) return;
    if (GameAuctionManager* am = GameAuctionManager::Find()) am->Bid();
    Finish(true);
}

void GameEnterAuctionScreen::OnClickClose() {
    Finish(false);
}

void GameEnterAuctionScreen::Finish(bool bid) {
    // The chain hears the answer once, however many buttons were reached.
    if (auto done = std::move(OnClose)) {
        // A moved-from std::function has an unspecified value, so it is emptied explicitly before
        // the callback can lead back here.
        OnClose = nullptr;
        done(bid);
    }
    engine::Destroy(GetGameObject());
}

ENGINE_TYPE(GameEnterAuctionScreen, "GameEnterAuctionScreen", engine::Component) {
    t.Field("m_SkipBtn", &GameEnterAuctionScreen::m_SkipBtn);
    t.Field("bidButton", &GameEnterAuctionScreen::bidButton);
    t.Field("closeButton", &GameEnterAuctionScreen::closeButton);
    t.Method("ShowSkipBtn", &GameEnterAuctionScreen::ShowSkipBtn);
}

/*
 * Draws a set of distinct prices, walks the player through them and pays out the one accepted. The
 * state decides which buttons show: Next_Accept while offers remain, Big_Accept or Best_Accept at
 * the last one, and Double_Accept once a price is settled. SwitchState announces each change
 * through the static OnStateChange event, which lets the scene move its bidders, and then redraws
 * the screen. Payment runs in GetCoin, which also unloads the auction and destroys the screen.
 * Adverts and timers answer late, so their callbacks check that the screen still exists.
 */
#include "meta/GameStartAuctionScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/GameAuctionManager.h"
#include "meta/MetaPopup.h"
#include "meta/TapFeedback.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/wallet/CurrencyCounter.h"

namespace {
// Levels count from zero and missions from one: level 4 is reported as mission 5. Without a
// GameManager the result is 0.
int MissionId() {
    return Game::GameManager::inst ? Game::GameManager::inst->GetCurrentLevel() + 1 : 0;
}
void Show(engine::ui::Button* b, bool on) {
    if (b) b->GetGameObject()->SetActive(on);
}
}  // namespace

GameStartAuctionScreen* GameStartAuctionScreen::Create(engine::Transform* parent,
                                                       std::function<void()> onClose) {
    auto* s = MetaPopup::Open<GameStartAuctionScreen>("GameStartAuctionScreen", parent);
    if (s) s->OnClose = std::move(onClose);
    return s;
}

// Gives 0 when there are no offers at all, as happens if m_MinPrice lies above m_MaxPrice.
int GameStartAuctionScreen::CurrentOffer() const {
    return m_CurrentOfferIndex >= 0 && m_CurrentOfferIndex < static_cast<int>(m_Offers.size())
               ? m_Offers[static_cast<size_t>(m_CurrentOfferIndex)]
               : 0;
}

void GameStartAuctionScreen::Awake() {
    TapFeedback::Bind(m_NextOffer.Get(), this, [this] { OnClickNextOffer(); });
    TapFeedback::Bind(m_SmallAccept.Get(), this, [this] { OnClickSmallAccept(); });
    TapFeedback::Bind(m_BigAccept.Get(), this, [this] { OnClickBigAccept(); });
    TapFeedback::Bind(m_BestAccept.Get(), this, [this] { OnClickBestAccept(); });
    TapFeedback::Bind(m_DoubleAccept.Get(), this, [this] { OnClickDoubleAccept(); });
    TapFeedback::Bind(m_NoThanks.Get(), this, [this] { OnClickSkip(); });
}

void GameStartAuctionScreen::Start() {
    // Distinct offers: a designer range narrower than the offer count gives fewer offers, never a hang.
    std::vector<int> pool;
    // Both ends count: the defaults 20 to 55 give 36 possible prices.
    for (int p = m_MinPrice; p <= m_MaxPrice; ++p)
        pool.push_back(p);
    m_Offers.clear();
    for (int i = 0; i < m_OfferCount && !pool.empty(); ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
        m_Offers.push_back(pool[static_cast<size_t>(at)]);
        pool.erase(pool.begin() + at);
        // Remembers where the best price sits, for the last-offer choice and the advert. Offers
        // 31, 48, 22, 40 leave m_MaxOffer at 48 and m_MaxOfferIndex at 1.
        if (m_Offers.back() > m_MaxOffer) {
            m_MaxOffer = m_Offers.back();
            m_MaxOfferIndex = static_cast<int>(m_Offers.size()) - 1;
        }
    }
    // From here on the count is what was really drawn; a range of 20 to 21 reduces 4 to 2, and
    // OnClickNextOffer finds the last offer by it.
    m_OfferCount = static_cast<int>(m_Offers.size());
    // A single offer has no next one, so it starts as the final, best offer. Either way this first
    // switch raises the event with index 0, which brings on the first bidder.
    SwitchState(m_OfferCount <= 1 ? State::Big_Accept : State::Next_Accept);
}

void GameStartAuctionScreen::OnDestroy() {
    if (auto done = std::move(OnClose)) done();
}

// Callers set m_CurrentOfferIndex beforehand, since both the event and the price texts read it
// here.
void GameStartAuctionScreen::SwitchState(State s) {
    if (OnStateChange.HasSubscribers()) OnStateChange.Invoke(m_State, s, m_CurrentOfferIndex);
    m_State = s;
    const int offer = CurrentOffer();
    if (engine::ui::Text* t = m_OfferIndex.Get())
        t->SetText(engine::Format::CSharp("{0}/4", m_CurrentOfferIndex + 1));
    if (engine::ui::Text* t = m_Price.Get()) t->SetText(std::to_string(offer));
    if (engine::ui::Text* t = m_Pricex2.Get()) t->SetText(std::to_string(offer * 2));
    Show(m_NextOffer.Get(), s == State::Next_Accept);
    Show(m_SmallAccept.Get(), s == State::Next_Accept || s == State::Best_Accept);
    Show(m_BigAccept.Get(), s == State::Big_Accept);
    Show(m_BestAccept.Get(), s == State::Best_Accept);
    Show(m_DoubleAccept.Get(), s == State::Double_Accept);
    if (m_SaleTip.Get()) m_SaleTip->SetActive(s == State::Double_Accept);
    // Hidden on every switch; in Double_Accept it comes back after 3 s, so the doubling offer
    // stands alone at first.
    Show(m_NoThanks.Get(), false);
    if (s == State::Double_Accept)
        engine::Tweens::DelayedCall(
            3.f,
            [self = engine::Ref<GameStartAuctionScreen>(this)] {
                if (auto* me = self.Get()) me->ShowNoThanks();
            },
            false);
}

void GameStartAuctionScreen::ShowNoThanks() {
    // Checked again because the payout may have begun during the 3 s.
    if (m_State == State::Double_Accept && !paying_) Show(m_NoThanks.Get(), true);
}

void GameStartAuctionScreen::OnClickNextOffer() {
    if (m_State != State::Next_Accept) return;
    ++m_CurrentOfferIndex;
    State next = State::Next_Accept;
    // With four offers, indexes 1 and 2 leave more to come, while index 3 leaves one and ends the
    // row. If that last offer is also the highest, there is nothing better to bring back, so
    // Big_Accept replaces Best_Accept.
    if (m_OfferCount - m_CurrentOfferIndex <= 1)
        next = m_CurrentOfferIndex == m_MaxOfferIndex ? State::Big_Accept : State::Best_Accept;
    SwitchState(next);
    GameAuctionManager::SendAuctionEvent("auctionNextOffer ",
                                         {{"missionId", engine::AnalyticsValue(MissionId())},
                                          {"offerNumber", engine::AnalyticsValue(m_CurrentOfferIndex + 1)},
                                          {"coinsValue", engine::AnalyticsValue(CurrentOffer())}});
}

// Moves on to Double_Accept after an interstitial, a timeout or a failed start, whichever comes
// first. accepting_ ignores further accept taps during the wait.
void GameStartAuctionScreen::AcceptWithInterstitial() {
    if (accepting_) return;
    accepting_ = true;
    engine::Ref<GameStartAuctionScreen> self(this);
    // Shared by all copies of proceed, so the advert's callback and the timeout together switch
    // the state once.
    auto go = std::make_shared<bool>(false);
    auto proceed = [self, go] {
        if (*go) return;
        *go = true;
        if (auto* me = self.Get()) {
            me->accepting_ = false;
            me->SwitchState(State::Double_Accept);
        }
    };
    // Should the advert never hand the game back, the sale still goes on.
    engine::Tweens::DelayedCall(interstitialTimeout, proceed, true);
    // False means no advert was started, so the sale goes on at once; the timer fires later and
    // finds the flag set.
    if (!engine::PublisherSdk::Instance().ShowInterstitial("auctionOfferAccept", proceed)) proceed();
}

void GameStartAuctionScreen::OnClickSmallAccept() {
    if (m_State == State::Next_Accept || m_State == State::Best_Accept) AcceptWithInterstitial();
}

void GameStartAuctionScreen::OnClickBigAccept() {
    if (m_State == State::Big_Accept) AcceptWithInterstitial();
}

// Runs onSuccess only through the rewarded advert. Without an AdHandler, or when the video fails,
// the state stays as it was and the player can tap again. placement is captured as a bare pointer,
// so pass a string literal.
void GameStartAuctionScreen::ShowAds(const char* placement, std::function<void()> onSuccess) {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    ads->PlayRewardedAd(placement, std::move(onSuccess), [placement](const std::string* why) {
        engine::Log::Error("Auction video {} failed: {}", placement, why ? *why : std::string("no reason"));
    });
}

void GameStartAuctionScreen::OnClickBestAccept() {
    if (m_State != State::Best_Accept) return;
    ShowAds("auctionBestOffer", [self = engine::Ref<GameStartAuctionScreen>(this)] {
        auto* me = self.Get();
        // The player may have taken the small offer while the advert was pending, so the state is
        // checked again.
        if (!me || me->m_State != State::Best_Accept) return;
        // Set before SwitchState, so the scene sees the index change and calls that bidder back.
        // With 31, 48, 22, 40 it goes from 3 to 1 and the price becomes 48.
        me->m_CurrentOfferIndex = me->m_MaxOfferIndex;
        me->isBestRV = true;
        me->SwitchState(State::Double_Accept);
    });
}

void GameStartAuctionScreen::OnClickDoubleAccept() {
    if (m_State != State::Double_Accept || paying_) return;
    ShowAds("auctionCoinsMultiplier", [self = engine::Ref<GameStartAuctionScreen>(this)] {
        // paying_ is tested again because the plain payout may have started in the meantime. An
        // offer of 48 pays 96 here.
        if (auto* me = self.Get(); me && !me->paying_)
            me->StartCoroutine(me->GetCoin(me->CurrentOffer() * 2));
    });
}

void GameStartAuctionScreen::OnClickSkip() {
    if (m_State != State::Double_Accept || paying_) return;
    const int offer = CurrentOffer();
    // Raised before GetCoin, so the balance passed along doesn't yet include this offer.
    if (Game::GameManager::coinsGainedEvent.HasSubscribers())
        Game::GameManager::coinsGainedEvent.Invoke(offer, CurrencyCounter::GetCurrency(Currency::Coin));
    StartCoroutine(GetCoin(offer));
}

// Pays amount, waits 2 s, reports the sale, then unloads the auction and destroys the screen,
// which makes OnDestroy call OnClose.
engine::Coroutine GameStartAuctionScreen::GetCoin(int amount) {
    // Set ahead of the wait, so a second tap or a late advert can't start another payout.
    paying_ = true;
    for (auto* b : {m_NoThanks.Get(), m_DoubleAccept.Get()})
        if (b) b->SetInteractable(false);
    Reward r(Currency::Coin, amount);
    // Given before the wait, so the coins don't depend on the screen lasting the 2 s.
    if (Rewarder* rw = Rewarder::Instance()) rw->Give(&r);
    co_await engine::WaitForSeconds(2.f);
    // The values are read before the screen goes.
    const engine::AnalyticsParams done{{"missionId", engine::AnalyticsValue(MissionId())},
                                       {"offerNumber", engine::AnalyticsValue(m_CurrentOfferIndex + 1)},
                                       {"isBestRV", engine::AnalyticsValue(isBestRV)},
                                       {"coinsValue", engine::AnalyticsValue(amount)}};
    GameAuctionManager::SendAuctionEvent("auctionComplete ", done);
    if (GameAuctionManager* am = GameAuctionManager::Find()) am->UnloadAuction();
    engine::Destroy(GetGameObject());
}

// These names and numbers repeat the enum in the header and have to change with it.
ENGINE_ENUM(GameStartAuctionScreen::State, "GameStartAuctionScreen.State", {"Next_Accept", 0},
            {"Big_Accept", 1}, {"Best_Accept", 2}, {"Double_Accept", 3});
ENGINE_TYPE(GameStartAuctionScreen, "GameStartAuctionScreen", engine::Component) {
    using G = GameStartAuctionScreen;
    // Holds the wanted number of offers until Start replaces it with the number drawn.
    t.Field("m_OfferCount", &G::m_OfferCount);
    t.Field("m_NextOffer", &G::m_NextOffer);
    t.Field("m_SmallAccept", &G::m_SmallAccept);
    t.Field("m_BigAccept", &G::m_BigAccept);
    t.Field("m_DoubleAccept", &G::m_DoubleAccept);
    t.Field("m_BestAccept", &G::m_BestAccept);
    t.Field("m_NoThanks", &G::m_NoThanks);
    t.Field("m_OfferIndex", &G::m_OfferIndex);
    t.Field("m_Price", &G::m_Price);
    t.Field("m_Pricex2", &G::m_Pricex2);
    t.Field("m_SaleTip", &G::m_SaleTip);
    t.Field("m_MinPrice", &G::m_MinPrice);
    t.Field("m_MaxPrice", &G::m_MaxPrice);
    t.Field("interstitialTimeout", &G::interstitialTimeout);
}

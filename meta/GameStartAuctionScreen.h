#pragma once
// The offer screen of a sale: the player steps from offer to offer and takes one; adverts bring back the
// best offer or double the price.

#include <functional>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class GameStartAuctionScreen : public engine::Component {
public:
    enum class State { Next_Accept = 0, Big_Accept = 1, Best_Accept = 2, Double_Accept = 3 };
    // (old state, new state, current offer index), before the new state is stored.
    static inline engine::Event<State, State, int> OnStateChange;

    std::function<void()> OnClose;
    int m_OfferCount = 4;
    engine::Ref<engine::ui::Button> m_NextOffer, m_SmallAccept, m_BigAccept, m_DoubleAccept, m_BestAccept,
        m_NoThanks;
    engine::Ref<engine::ui::Text> m_OfferIndex, m_Price, m_Pricex2;
    engine::Ref<engine::GameObject> m_SaleTip;
    int m_MinPrice = 20;
    int m_MaxPrice = 55;
    // Longest wait for an interstitial to hand the game back before the sale goes on anyway.
    float interstitialTimeout = 10.f;

    static GameStartAuctionScreen* Create(engine::Transform* parent, std::function<void()> onClose);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickNextOffer();
    void OnClickSmallAccept();
    void OnClickBigAccept();
    void OnClickBestAccept();
    void OnClickDoubleAccept();
    void OnClickSkip();
    void ShowNoThanks();

    const std::vector<int>& Offers() const { return m_Offers; }
    State GetState() const { return m_State; }
    int CurrentOfferIndex() const { return m_CurrentOfferIndex; }
    int CurrentOffer() const;
    bool IsBestRV() const { return isBestRV; }

private:
    void SwitchState(State s);
    void AcceptWithInterstitial();
    void ShowAds(const char* placement, std::function<void()> onSuccess);
    engine::Coroutine GetCoin(int amount);

    std::vector<int> m_Offers;
    int m_MaxOffer = 0;
    int m_MaxOfferIndex = 0;
    State m_State = State::Next_Accept;
    int m_CurrentOfferIndex = 0;
    bool isBestRV = false;
    bool paying_ = false;
    bool accepting_ = false;
};

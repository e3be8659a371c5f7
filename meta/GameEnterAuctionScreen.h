#pragma once
// The auction invitation in the menu: bid (the auction level starts) or skip, which shows after 3 s.

#include <functional>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

class GameEnterAuctionScreen : public engine::Component {
public:
    std::function<void(bool)> OnClose;
    engine::Ref<engine::GameObject> m_SkipBtn;
    engine::Ref<engine::ui::Button> bidButton;
    engine::Ref<engine::ui::Button> closeButton;

    static GameEnterAuctionScreen* Create();
    // The menu offers an auction on even days from day 2 while the auction is switched on.
    static bool IsDue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowSkipBtn();
    void OnClickBid();
    void OnClickClose();
    void OnClickSkip() { OnClickClose(); }

private:
    void Finish(bool bid);
};

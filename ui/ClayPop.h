#pragma once
// The clay-level offer of the menu chain: after three filled clay bars, a pottery-wheel level to start now
// (free or for a video) or to skip, the skip only after three seconds.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class EndOfGameScreen;

class ClayPop : public engine::Component {
public:
    engine::Ref<engine::Transform> TryBtn;
    engine::Ref<engine::Transform> RVTryBtn;
    engine::Ref<engine::Transform> ThankBtn;
    engine::Ref<EndOfGameScreen> endOfScreen;
    // How long the skip waits for the SDK's continue before going on by itself.
    float skipContinueTimeout = 8.f;

    engine::Event<bool> OnClose;
    bool showAfterTIpsPop = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void ShowAfterTIpsPop() { showAfterTIpsPop = true; }
    void DelayShowThankBtn();
    void TryBtnClick();
    void RVTryBtnClick();
    void ThankBtnClick();

private:
    void Report(bool started);
    void StartClay(engine::Transform* button);
    bool skipping_ = false;
};

#pragma once
// The try-a-step offer: a placing step tagged as optional (a body part) waits while the player either
// watches a video to do it or skips it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CanvasMainCamera;
class PlacingStep;
namespace Game {
class Steps;
}
namespace engine::ui {
class Button;
}

class TryPlaceStepPopup : public engine::Component {
public:
    // Seconds to wait for the SDK's continue after an interstitial before the player is let on anyway.
    static constexpr float kContinueTimeout = 5.f;

    engine::Ref<CanvasMainCamera> canvasMainCamera;
    bool moveCanvasToOverlay = true;
    std::string rewardedVideoName = "trybody";
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Button> tryStep, tryStep1;
    engine::Ref<engine::ui::Button> skip;
    std::string placingStepTag;

    void Awake() override;
    void OnDestroy() override;

    bool IsShown() const;
    void OnStepActivated(Game::Steps* steps, int index);
    void ShowPopup();
    void HidePopup();
    void MoveToNextStepAndHidePopup();
    void OnTapTry();
    PlacingStep* CurrentStep() const { return placingStep.Get(); }

private:
    engine::Ref<PlacingStep> placingStep;
    engine::EventToken activated_ = 0;
    // A video or interstitial under way: further taps ask for nothing more.
    bool asking_ = false;
};

/*
 * Waits for the SDK to say whether the tracking question is due, runs the flow as a coroutine, and
 * finishes by calling one callback whether or not the question was asked.
 */
#pragma once
// The advertising-tracking consent question, optionally after an explanatory alert.

#include <functional>
#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AskAdsTracking : public engine::Component {
public:
    std::string FERROW_POPUP_TITLE = "Ads keep this game free";
    std::string FERROW_POPUP_BUTTON = "Next";
    std::string FERROW_POPUP_MESSAGE =
        "On the next popup, allow tracking to help support the game and keep it free for everyone. It will "
        "allow us to provide you with the best personalized ads for you.";
    // Carries no answer, only the news that the flow has moved on; when it is empty the flow ends
    // silently.
    std::function<void()> OnAskAdsTrack;

    void RegisterListener();
    void OnShouldAskForIDFA(bool shouldAsk);
    engine::Coroutine LaunchFlow(bool shouldAsk);
    engine::Coroutine AskForAtt();
    void ShowFerrowApproachPopup(std::function<void(int)> onButton);
    void OnDestroy() override;

private:
    // Zero stands for not subscribed, which keeps repeated RegisterListener calls to a single
    // handler.
    engine::EventToken token_ = 0;
};

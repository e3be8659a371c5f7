#pragma once
// The advert door on the publisher's SDK: throttles interstitials, keeps the busy flags of rewarded
// videos and turns the SDK's callbacks into the game's success and failure callbacks.

#include "engine/async/Coroutine.h"
#include "services/ads/AdHandler.h"

class VantorAdHandler : public AdHandler {
public:
    bool m_active = true;
    bool playingRewardedAd = false;
    bool interstitialActive = false;
    bool rewardedAdActive = false;
    float lastCallTime = 0.f;
    static inline bool hasCalled = false;
    // Raised when a clay-start interstitial is over, shown or skipped.
    static inline engine::Event<> InterstitialEnd;
    // Seconds within which a second interstitial request is dropped, and the flag reset delay.
    static constexpr float kThrottleSeconds = 0.1f;
    static constexpr float kFlagResetSeconds = 0.5f;

    void InterstitialOpportunity(const std::string& opportunityName) override;
    bool canPlayRewardedAd(bool callFailCallback) override;
    bool wasInterstitialActive() override { return interstitialActive; }
    bool wasRewardedAdActive() override { return rewardedAdActive; }
    void PlayRewardedAd(const std::string& name, std::function<void()> onSuccess,
                        FailureCallback onFailure) override;

private:
    void Continue(const std::string& name);
    static bool StartsClay(const std::string& name);
    engine::Coroutine ClearLater(bool VantorAdHandler::*flag);
    bool anyRequest_ = false;
};

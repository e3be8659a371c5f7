#pragma once
// The one door every advert goes through: game code never talks to the publisher's SDK directly.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AdHandler : public engine::Component {
public:
    enum class AdType { Banner = 0, Interstitial = 1, Rewarded = 2 };
    using FailureCallback = std::function<void(const std::string*)>;

    static inline engine::Ref<AdHandler> inst;
    static AdHandler* Instance() { return inst.Get(); }
    static inline engine::Event<> OnFailedPlayRewardedAd;
    static inline engine::Event<> OnRewardedAdUnavailable;
    static inline engine::Event<AdType, std::string, std::string> OnRewardReceived;

    virtual void InterstitialOpportunity(const std::string& opportunityName) = 0;
    virtual bool canPlayRewardedAd(bool callFailCallback) = 0;
    virtual bool wasInterstitialActive() = 0;
    virtual bool wasRewardedAdActive() = 0;
    // onFailure gets the reason (never null here; null is kept for refusals that have no reason).
    virtual void PlayRewardedAd(const std::string& name, std::function<void()> onSuccess,
                                FailureCallback onFailure) = 0;

    void Awake() override;
    void OnDestroy() override;
};

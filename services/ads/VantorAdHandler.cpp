/*
 * Passes advert requests to PublisherSdk and reports the results to the game. Interstitial
 * requests go through the activity, hook and throttle checks; both skip and Continue raise
 * InterstitialEnd for a clay start. Rewarded requests end in the caller's success or failure
 * callback. playingRewardedAd blocks a second video until the first reports back, while the two
 * active flags linger until ClearLater resets them.
 */
#include "services/ads/VantorAdHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/RVLocation.h"
#include "services/hooks/GameHooks.h"

namespace {
const std::string kCannotPlay = "Cannot play a rewarded ad right now";
const std::string kNotReady = "Not ready";
const std::string kFailure = "Rewarded ad failure";
}  // namespace

bool VantorAdHandler::StartsClay(const std::string& name) {
    return name == "clayFreeStart" ||
           (name == "state_startlevel" && GameHooks::Ask(GameHooks::Get().isClayLevel, false));
}

void VantorAdHandler::InterstitialOpportunity(const std::string& name) {
    // Every skipped request still ends the clay-start wait: the clay start listens for InterstitialEnd.
    auto skip = [&] {
        if (StartsClay(name) && InterstitialEnd.HasSubscribers()) InterstitialEnd.Invoke();
    };
    if (!m_active || GameHooks::Ask(GameHooks::Get().vipLevelInPlay, false)) return skip();
    if (GameHooks::Ask(GameHooks::Get().consumeIgnoreNextInterstitial, false)) return skip();
    const float now = engine::Time::RealtimeSinceStartup();
    // The very first request is never throttled: lastCallTime 0 means "none yet".
    if (anyRequest_ && now - lastCallTime <= kThrottleSeconds) return skip();
    // Only a request that passed the checks moves the throttle window: after one at 10.00 s, one
    // at 10.05 is dropped and one at 10.12 goes through.
    anyRequest_ = true;
    lastCallTime = now;
    engine::Log::Info("Interstitial opportunity: {}", name);
    engine::Ref<VantorAdHandler> self(this);
    // The flag becomes false when no advert could start, yet the SDK still runs the callback on
    // its next update, so Continue is reached either way. The Ref covers a handler destroyed in
    // the meantime.
    interstitialActive = engine::PublisherSdk::Instance().ShowInterstitial(name, [self, name] {
        if (VantorAdHandler* h = self.Get()) h->Continue(name);
    });
}

void VantorAdHandler::Continue(const std::string& name) {
    if (GetGameObject()->IsActiveInHierarchy())
        StartCoroutine(ClearLater(&VantorAdHandler::interstitialActive));
    if (StartsClay(name) && InterstitialEnd.HasSubscribers()) InterstitialEnd.Invoke();
}

// Takes a pointer to member so that one coroutine serves both flags, which stay set for half a
// second after the advert ends.
engine::Coroutine VantorAdHandler::ClearLater(bool VantorAdHandler::*flag) {
    co_await engine::WaitForSeconds(kFlagResetSeconds);
    this->*flag = false;
}

bool VantorAdHandler::canPlayRewardedAd(bool callFailCallback) {
    if (!playingRewardedAd && engine::PublisherSdk::Instance().IsRewardedVideoReady()) return true;
    if (callFailCallback && OnRewardedAdUnavailable.HasSubscribers()) OnRewardedAdUnavailable.Invoke();
    return false;
}

void VantorAdHandler::PlayRewardedAd(const std::string& name, std::function<void()> onSuccess,
                                     FailureCallback onFailure) {
    // A switched-off handler grants success without a video and without raising OnRewardReceived.
    if (!m_active) {
        if (onSuccess) onSuccess();
        return;
    }
    RVLocation::Click(name);
    if (!canPlayRewardedAd(true)) {
        if (onFailure) onFailure(&kCannotPlay);
        return;
    }
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    // The check above asks about rewarded videos in general; the SDK's settings can override a
    // single placement, so readiness is asked again by name.
    if (!sdk.IsRewardedVideoReady(name)) {
        if (onFailure) onFailure(&kNotReady);
        if (OnFailedPlayRewardedAd.HasSubscribers()) OnFailedPlayRewardedAd.Invoke();
        return;
    }
    playingRewardedAd = rewardedAdActive = true;
    engine::Ref<VantorAdHandler> self(this);
    sdk.ShowRewardedVideo(name, [self, name, onSuccess, onFailure](bool shouldReward) {
        // The outcome is delivered even if the handler has gone. playingRewardedAd is cleared
        // first, so a success callback can request another video at once.
        VantorAdHandler* h = self.Get();
        if (h) {
            h->playingRewardedAd = false;
            if (h->GetGameObject()->IsActiveInHierarchy())
                h->StartCoroutine(h->ClearLater(&VantorAdHandler::rewardedAdActive));
        }
        if (shouldReward) {
            if (OnRewardReceived.HasSubscribers()) OnRewardReceived.Invoke(AdType::Rewarded, "vantor", name);
            if (onSuccess) onSuccess();
        } else {
            if (onFailure) onFailure(&kFailure);
            if (OnFailedPlayRewardedAd.HasSubscribers()) OnFailedPlayRewardedAd.Invoke();
        }
    });
}

ENGINE_TYPE(VantorAdHandler, "VantorAdHandler", AdHandler) {
    t.Field("m_active", &VantorAdHandler::m_active);
}

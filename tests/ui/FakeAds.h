/*
 * Stands in for the ad service in tests: a rewarded video request is only recorded, and the test
 * later calls the stored success or failure callback to decide how it ended.
 */
#pragma once
// A video that succeeds or fails when the test says.

#include <functional>
#include <string>

#include "services/ads/AdHandler.h"

class FakeAds : public AdHandler {
public:
    std::function<void()> success;
    FailureCallback failure;
    std::string lastName;
    int asked = 0;
    void InterstitialOpportunity(const std::string&) override {}
    bool canPlayRewardedAd(bool) override { return true; }
    bool wasInterstitialActive() override { return false; }
    bool wasRewardedAdActive() override { return false; }
    void PlayRewardedAd(const std::string& name, std::function<void()> onSuccess,
                        FailureCallback onFailure) override {
        ++asked;
        lastName = name;
        // A second request overwrites both callbacks, so only the latest can be answered.
        success = std::move(onSuccess);
        failure = std::move(onFailure);
    }
};

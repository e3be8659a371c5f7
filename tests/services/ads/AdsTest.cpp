// The advert door and the purchase policy: interstitial throttling and skips, coin and video purchases
// with their placements and failures, the pauser, and a reloaded policy that never charges twice.

#include "game/stage/Pause.h"
#include "services/ads/AdManager.h"
#include "services/ads/VantorAdHandler.h"
#include "services/ads/VantorGamePauser.h"
#include "services/wallet/CurrencyCounter.h"
#include "tests/services/EconomyWorld.h"

namespace {

using economy_unit::Entry;

// The door and the policy share one object, and a frame is run so that Start is behind them when
// the test body begins. The world owns both, so the raw pointers are valid until the base
// destructor.
class Adverts : public economy_unit::EconomyWorld {
protected:
    Adverts() {
        // The pause state is static, so it is reset on both sides of a test; a pause left held
        // would otherwise leak into the next one.
        Pause::ResetForTests();
        engine::GameObject* go = engine::GameObject::Create("Ads");
        door = go->AddComponent<VantorAdHandler>();
        policy = go->AddComponent<AdManager>();
        Frames(1);  // Start
        // The door names each advert it asks for on the info level, as a development build shows it.
        wasLogging_ = engine::Log::IsEnabled();
        engine::Log::SetEnabled(true);
    }
    ~Adverts() override {
        engine::Log::SetEnabled(wasLogging_);
        Pause::ResetForTests();
    }
    // Matches both the level and the text prefix, so other log lines from the same request are not
    // counted as adverts.
    static int Shown(const engine::Log::Capture& log) {
        int n = 0;
        for (const auto& l : log.Lines())
            n += l.level == engine::Log::Level::Info && l.text.starts_with("Interstitial opportunity: ") ? 1
                                                                                                         : 0;
        return n;
    }
    // Buys an id and returns what the callbacks said.
    std::string Buy(const std::string& id) {
        // Tells four endings apart: "ok", the reason text, "null" for a refusal without a reason,
        // and "pending" when neither callback has run by the time BuyIntent returns.
        std::string said = "pending";
        AdManager::BuyIntent(
            id, [&] { said = "ok"; }, [&](const std::string* why) { said = why ? *why : "null"; });
        return said;
    }

    VantorAdHandler* door = nullptr;
    AdManager* policy = nullptr;
    bool wasLogging_ = false;
};

TEST_F(Adverts, InterstitialsCloserThanATenthOfASecondAreDropped) {
    int requests = 0;
    auto count = [&] {
        // A fresh capture per request, so each count covers that request alone.
        engine::Log::Capture log;
        door->InterstitialOpportunity("a");
        return Shown(log);
    };
    requests += count();  // the very first request is never throttled
    // Three frames add 0.05 s, under the 0.1 s limit, so the second request is dropped. The later
    // twelve add 0.2 s, which clears the limit whether it is measured from the shown request or
    // from the dropped one.
    Frames(3, 0.05f / 3);
    requests += count();
    EXPECT_EQ(requests, 1);
    Frames(12, 0.2f / 12);
    requests += count();
    EXPECT_EQ(requests, 2);
}

TEST_F(Adverts, SkippedOpportunitiesStillEndTheClayStartWait) {
    int ends = 0;
    auto token = VantorAdHandler::InterstitialEnd.Add([&] { ++ends; });
    // Ignore-next swallows one request, then the next is shown.
    GameHooks::Get().consumeIgnoreNextInterstitial = [flag = std::make_shared<bool>(true)] {
        // The flag sits behind a shared pointer because the hook may be copied; each copy then
        // uses up the same single "true".
        const bool v = *flag;
        *flag = false;
        return v;
    };
    engine::Log::Capture log;
    door->InterstitialOpportunity("clayFreeStart");
    EXPECT_FALSE(log.Contains("Interstitial opportunity"));
    EXPECT_EQ(ends, 1);
    // One second passes, well over the throttle, so the next request is judged only by the hooks.
    Frames(60);
    door->InterstitialOpportunity("other");
    EXPECT_TRUE(log.Contains("Interstitial opportunity: other"));
    // VIP levels and a switched-off door skip too; the clay start hears of it either way.
    GameHooks::Get().vipLevelInPlay = [] { return true; };
    Frames(60);
    door->InterstitialOpportunity("clayFreeStart");
    // The count goes from 1 to 2 here, so the "other" advert shown in between did not raise the
    // end event.
    EXPECT_EQ(ends, 2);
    // The VIP hook is taken away so that the third skip can come only from the door being switched
    // off.
    GameHooks::Get().vipLevelInPlay = nullptr;
    door->m_active = false;
    // On a clay level "state_startlevel" ends the wait too, just as "clayFreeStart" did above.
    GameHooks::Get().isClayLevel = [] { return true; };
    door->InterstitialOpportunity("state_startlevel");
    EXPECT_EQ(ends, 3);
    // The event is static and the handler refers to a local counter, so it must be removed before
    // the test returns.
    VantorAdHandler::InterstitialEnd.Remove(token);
}

TEST_F(Adverts, CoinPricesTimesTheMultiplierArePaidOnlyInFull) {
    // Each entry takes a different path: "tool" can be bought, "locked" has type 1 and is refused
    // without a reason, and "odd" has a currency the policy cannot charge.
    Unlocks({Entry("tool", 0, Currency::Coin, 30), Entry("locked", 1, Currency::Coin, 1),
             Entry("odd", 0, Currency::free, 5)});
    // The price becomes 30 x 2 = 60, so a balance of 59 is one coin short and 60 is exactly
    // enough.
    UnlockManager::PriceMultiplier = 2;
    CurrencyCounter::SetCurrency(Currency::Coin, 59, true, true);
    EXPECT_EQ(Buy("tool"), "Not enough: Coin");
    EXPECT_FALSE(UnlockManager::Instance()->isPurchased("tool"));
    CurrencyCounter::SetCurrency(Currency::Coin, 60, true, true);
    std::vector<std::string> bought;
    auto token = AdManager::OnPurchased.Add([&](std::string id) { bought.push_back(id); });
    EXPECT_EQ(Buy("tool"), "ok");
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 0);
    EXPECT_EQ(Disk("Coin"), 0);
    EXPECT_EQ(Disk("tool"), UnlockManager::itemPurchasedSaveValue);
    // The balance is 0 by now, so "ok" can only come from the ownership check running before the
    // price check. OnPurchased stays quiet as well, which is why the list below holds one entry.
    EXPECT_EQ(Buy("tool"), "ok");  // already owned: no second charge
    EXPECT_EQ(bought, std::vector<std::string>{"tool"});
    EXPECT_EQ(Buy("locked"), "null");
    EXPECT_EQ(Buy(""), "null");
    EXPECT_EQ(Buy("odd"), "Unknown currency: free");
    AdManager::OnPurchased.Remove(token);
}

TEST_F(Adverts, VideoPurchasesUseThePlacementOfTheirId) {
    // Ids with a special pattern have fixed placements; the rest get "buy_" plus the processed id.
    // "shop_3" becomes "shop" and so "buy_shop", while "tool_a_2" has two underscores and keeps
    // its number.
    const std::pair<const char*, const char*> cases[] = {
        {"clayglow_2", "glowingClay"}, {"glow_heart", "glowingItem"}, {"x_new3d", "exaggeratedDecorationRV"},
        {"shop_3", "buy_shop"},        {"tool_a_2", "buy_tool_a_2"},  {"brush", "buy_brush"}};
    for (const auto& [id, placement] : cases)
        EXPECT_EQ(AdManager::RewardedPlacement(id), placement) << id;
    // The level is looked up at call time: the same "shop_3" now gives another placement.
    GameHooks::Get().isClayLevel = [] { return true; };
    EXPECT_EQ(AdManager::RewardedPlacement("shop_3"), "clayTurningItem");
    // A suffix is cut only when it is a number and the id has a single underscore, so the two ids
    // after this one come back unchanged.
    EXPECT_EQ(AdManager::PostProcessId("shop_3"), "shop");
    EXPECT_EQ(AdManager::PostProcessId("shop_x"), "shop_x");
    EXPECT_EQ(AdManager::PostProcessId("a_b_2"), "a_b_2");
}

TEST_F(Adverts, AWatchedVideoBuysAFailedOneTellsThePlayer) {
    Unlocks(
        {Entry("glow_heart", 0, Currency::RewardedVideo, 1), Entry("tool", 0, Currency::RewardedVideo, 1)});
    std::vector<std::string> glow;
    GameHooks::Get().glowSelected = [&](const std::string& what, const std::string& how) {
        glow.push_back(what + how);
    };
    int notAvailable = 0;
    auto token = AdManager::OnAdNotAvailable.Add([&] { ++notAvailable; });
    std::string said = Buy("glow_heart");
    EXPECT_EQ(said, "pending");
    EXPECT_TRUE(door->wasRewardedAdActive());
    EXPECT_EQ(Buy("tool"), "Cannot play a rewarded ad right now");  // one video at a time
    // The reward lands within four seconds, but the door is only expected to be free again a
    // second later.
    world().RunFor(4.f);
    EXPECT_EQ(Disk("glow_heart"), UnlockManager::itemPurchasedSaveValue);
    EXPECT_EQ(glow, std::vector<std::string>{"itemRV"});
    world().RunFor(1.f);
    EXPECT_FALSE(door->wasRewardedAdActive());

    engine::PublisherSdk::Instance().Settings().rewardedOutcome = engine::RewardedOutcome::Failed;
    said.clear();
    AdManager::BuyIntent("tool", {}, [&](const std::string* why) { said = *why; });
    world().RunFor(4.f);
    EXPECT_EQ(said, "Rewarded ad failure");
    EXPECT_FALSE(UnlockManager::Instance()->isPurchased("tool"));
    // Two failures have happened so far, the refusal during the first video and the failed video.
    // This is a lower bound, so further notices would pass too.
    EXPECT_GE(notAvailable, 2);
    engine::PublisherSdk::Instance().Settings().rewardedReady = false;
    EXPECT_EQ(Buy("tool"), "Cannot play a rewarded ad right now");
    AdManager::OnAdNotAvailable.Remove(token);
}

TEST_F(Adverts, ASwitchedOffDoorGrantsVideoPurchasesAtOnce) {
    Unlocks({Entry("tool", 0, Currency::RewardedVideo, 1)});
    door->m_active = false;
    // No frame runs in between, so "ok" instead of "pending" shows that the purchase finished
    // inside BuyIntent.
    EXPECT_EQ(Buy("tool"), "ok");
    EXPECT_TRUE(UnlockManager::Instance()->isPurchased("tool"));
}

TEST_F(Adverts, AReloadedPolicyChargesOnce) {
    Unlocks({Entry("tool", 0, Currency::Coin, 10)});
    CurrencyCounter::SetCurrency(Currency::Coin, 100, true, true);
    engine::DestroyImmediate(policy);
    engine::GameObject::Create("Ads2")->AddComponent<AdManager>();
    Frames(1);
    EXPECT_EQ(Buy("tool"), "ok");
    // 100 - 10 = 90; a charge taken by both the old and the new policy would leave 80.
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 90);
}

TEST_F(Adverts, TheAdvertPauseReleasesOnlyItsOwnPauses) {
    GameHooks::Get().pauseGame = [](bool p) { Pause::DoPause(p); };
    auto* pauser = engine::GameObject::Create("Pauser")->AddComponent<VantorGamePauser>();
    Frames(1);
    Pause::DoPause(true);  // a popup's own pause
    // With the popup's pause, three are now held. A single OnPaused(false) gives back both of the
    // pauser's own, leaving the popup's for the final DoPause(false).
    pauser->OnPaused(true);
    pauser->OnPaused(true);
    EXPECT_EQ(pauser->HeldPauses(), 2);
    pauser->OnPaused(false);
    EXPECT_EQ(pauser->HeldPauses(), 0);
    EXPECT_TRUE(Pause::isPaused()) << "the popup's pause was released by the advert";
    Pause::DoPause(false);
    EXPECT_FALSE(Pause::isPaused());
}

}  // namespace

// The tips jar of the menu chain: when it may show, what it offers, and that closing or claiming moves
// the chain on at once while the coins wait for the video.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/flow/MetaHooks.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "tests/ui/FakeAds.h"
#include "ui/TipsJarPopup.h"

using namespace engine;
using Game::GameManager;

namespace {

// Checks when the tips jar agrees to show and what a claim does, using a GameManager with counters
// set by the test and an ad handler that holds the video's outcome until the test calls it.
// CanShow depends on the level, its vip flag, the popup's own state and a random draw; ShowPopup
// then draws the amount. A claim closes the popup and answers OnClose, and the coins follow when
// the success callback runs. Those answers are collected in a vector, so a test can see how many
// came and when.
class TipsJarTest : public ::testing::Test {
protected:
    TipsJarTest() {
        PlayerPrefs::DeleteAll();
        // A fixed seed repeats the same draws in each run, so the statistical checks do not pass
        // or fail by chance.
        Random::InitState(7);
        // Inactive: no build of its own; the tests set its counters.
        GameObject* gmGo = GameObject::Create("GameManager");
        gmGo->SetActive(false);
        gm = gmGo->AddComponent<GameManager>();
        // Set by hand because the jar reads the level through this pointer; with it null, CanShow
        // refuses.
        GameManager::inst = gm;
        gm->SetCountersForTests(5, 5, 5);
        ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
        // Held still, so that what a claim pays stays in its queue to be read.
        GameObject* queue = GameObject::Create("Rewarder");
        queue->SetActive(false);
        rewarder = queue->AddComponent<Rewarder>();
        GameObject* root = GameObject::Create("TipsJar");
        root->SetActive(false);
        jar = root->AddComponent<TipsJarPopup>();
        jar->popup = GameObject::Create("Popup", root->GetTransform());
        jar->rewarder = rewarder;
        GameObject* claim = GameObject::Create("Claim", jar->popup->GetTransform());
        claim->AddComponent<ui::Image>();
        jar->claim = claim->AddComponent<ui::Button>();
        root->SetActive(true);
        jar->OnClose.Add([this](bool started) { answers.push_back(started); });
    }
    ~TipsJarTest() override {
        UnlockManager::RewardMultiplier = 1;
        GameManager::inst = nullptr;
        PlayerPrefs::DeleteAll();
    }
    int Paid() const {
        int n = 0;
        for (const Reward& r : rewarder->Queue())
            n += r.currency == Currency::Coin ? r.quantity : 0;
        return n;
    }

    // Declared before the World, so it is built first and destroyed last, and also covers messages
    // logged while the World is set up or torn down.
    Log::Capture quiet;  // no text tables here
    World world;
    GameManager* gm = nullptr;
    FakeAds* ads = nullptr;
    Rewarder* rewarder = nullptr;
    TipsJarPopup* jar = nullptr;
    std::vector<bool> answers;
};

TEST_F(TipsJarTest, BelowItsLevelOrWhileShownItNeverShows) {
    // A probability of 1 takes the draw out of play, leaving the level and the popup's state to
    // decide.
    jar->probability = 1.f;
    struct Case {
        int level;
        bool shown, can;
    } cases[] = {{TipsJarPopup::MinLevel - 1, false, false},
                 {TipsJarPopup::MinLevel, false, true},
                 {TipsJarPopup::MinLevel, true, false}};
    for (const Case& c : cases) {
        gm->SetCountersForTests(c.level, c.level, c.level);
        jar->popup->SetActive(c.shown);
        EXPECT_EQ(jar->CanShow(), c.can) << "level " << c.level << (c.shown ? " shown" : "");
    }
    GameManager::inst = nullptr;
    // Closed again after the last case, so the missing manager is the one reason left to refuse.
    jar->popup->SetActive(false);
    EXPECT_FALSE(jar->CanShow()) << "no game to ask the level of";
}

TEST_F(TipsJarTest, AVipLevelNeverShowsTheJar) {
    jar->probability = 1.f;
    // No level tables here: the list is empty, and the test puts its own level into it.
    Game::LevelData level;
    gm->GetLevels().push_back(&level);
    // Makes SetDebugLevelData choose index 0, the level just added. The hook is shared, so it is
    // cleared straight after use.
    Game::MetaHooks::Get().selectionLevel = [] { return std::optional<int>(0); };
    gm->SetDebugLevelData();
    Game::MetaHooks::Get().selectionLevel = nullptr;
    ASSERT_EQ(gm->GetLevelData(), &level);
    // Asked first with the flag unset, so the refusal that follows can come only from vip.
    EXPECT_TRUE(jar->CanShow());
    level.vip = true;
    EXPECT_FALSE(jar->CanShow());
}

TEST_F(TipsJarTest, AllowedItShowsOnAboutOneReturnInFour) {
    int shows = 0;
    for (int i = 0; i < 2000; ++i)
        shows += jar->CanShow() ? 1 : 0;
    // One in four of 2000 draws is 500, with a standard deviation near 19, so these limits lie
    // about five deviations out.
    EXPECT_GT(shows, 400);
    EXPECT_LT(shows, 600);
    jar->probability = 0.f;
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(jar->CanShow());
}

TEST_F(TipsJarTest, TheAmountIsAWholeNumberInItsRangeTimesTheMultiplier) {
    UnlockManager::RewardMultiplier = 2;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // Showing again without closing draws a new amount.
        jar->ShowPopup();
        seen.insert(jar->randomAmount);
    }
    EXPECT_TRUE(jar->popup->IsActiveSelf());
    ASSERT_FALSE(seen.empty());
    // With the multiplier 2, 20 and 58 stand for raw amounts of 10 and 29, so 30 is the bound left
    // out. Over 500 draws from 20 values, missing either end is very unlikely.
    EXPECT_EQ(*seen.begin(), 20);
    EXPECT_EQ(*seen.rbegin(), 58) << "the upper bound is left out";
    for (int a : seen)
        EXPECT_EQ(a % 2, 0) << a;
}

TEST_F(TipsJarTest, ClaimingClosesAndMovesTheChainOnBeforeTheVideoThenPaysOnSuccess) {
    jar->ShowPopup();
    // Kept before the claim, so the payout is compared with the amount that was on offer.
    const int amount = jar->randomAmount;
    jar->claim->Press();
    EXPECT_FALSE(jar->popup->IsActiveSelf());
    EXPECT_EQ(answers, std::vector<bool>{false}) << "answered before the video";
    ASSERT_EQ(ads->asked, 1);
    EXPECT_EQ(ads->lastName, "claimtips");
    EXPECT_EQ(Paid(), 0);
    // The popup is already closed here, so paying must not depend on its being open.
    ads->success();
    EXPECT_EQ(Paid(), amount);
    // The relay is forgotten: a later close cannot answer the old chain.
    jar->HidePopup();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(TipsJarTest, AFailedVideoLogsAndPaysNothing) {
    jar->ShowPopup();
    jar->claim->Press();
    ASSERT_EQ(ads->asked, 1);
    Log::Capture log;
    const std::string reason = "no fill";
    ads->failure(&reason);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "no fill"));
    EXPECT_EQ(Paid(), 0);
    // The claim has already answered the chain, so the failure must not add a second answer.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace

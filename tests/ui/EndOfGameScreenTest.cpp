// The end-of-level screen on a bare controller: the stars it shows, the coins a claim pays, when the
// next level is built, the unlock bar and the gift box that may come before the claim.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "steps/decorating/BloomEffect.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/GlowImageLight.h"
#include "steps/decorating/PostProcessLayer.h"
#include "steps/decorating/PostProcessVolume.h"
#include "tests/ui/FakeAds.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GiftDistribution.h"
#include "ui/RatingWidget.h"
#include "ui/UIManager.h"
#include "ui/UnlockUI.h"

using namespace engine;
using Game::GameManager;

namespace {

// Runs the end-of-level screen frame by frame in a scene built by hand and checks what the player
// sees, what is paid and when the next level is asked for. EndScreen holds the scene: Open starts
// a show with a forced number of stars, RunUntil steps to the moment of interest, and listeners
// count the events raised on the way. Ads are answered by hand through FakeAds, and payments are
// read from the Rewarder queue. Much of the state is static, so one EndScreen must be gone before
// the next is made.
constexpr float kFrame = 1.f / 60.f;

// A plain struct instead of a GoogleTest fixture, so a table-driven test can build a whole new
// scene for each row.
struct EndScreen {
    // No text tables and no coin counter here: their errors are expected.
    Log::Capture quiet;
    // Made after the log capture and before the constructor body, so objects are created in a
    // living world and the messages of setup and teardown are still captured.
    World world;
    EndScreen() {
        PlayerPrefs::DeleteAll();
        // Inactive: no build of its own; the tests set its counters.
        GameObject* gmGo = GameObject::Create("GameManager");
        gmGo->SetActive(false);
        gm = gmGo->AddComponent<GameManager>();
        // Set by hand because the manager's object stays inactive. The destructor clears this
        // static pointer again.
        GameManager::inst = gm;
        gm->SetCountersForTests(4, 4, 4);
        rewarder = GameObject::Create("Rewarder")->AddComponent<Rewarder>();
        ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
        GameObject::Create("Unlocks")->AddComponent<UnlockManager>();
        BuildScreen();
        GameManager::OnLevelComplete.Add(end, [this](int) { ++completed; });
        GameManager::OnLevelFailed.Add(end, [this](int) { ++failed; });
        GameManager::OnRestartLevel.Add(end, [this](int level) { restarts.push_back(level); });
        GameManager::coinsGainedEvent.Add(end, [this](int paid, int) { coinsEvents.push_back(paid); });
        EndOfGameScreen::OnStar.Add(end, [this](int i) { starEvents.push_back(i); });
        EndOfGameScreen::OnRewardCollected.Add(end, [this] { ++collected; });
        // Stands in for building the next level: it counts the request and never calls the
        // function it is given. The hook is static and captures this, so the destructor has to
        // clear it.
        EndOfGameScreen::beforeNextLevel = [this](Transform*, std::function<void()>) {
            ++nextLevelBuilds;
            return true;
        };
    }
    // Puts the static switches back to their defaults. A multiplier of 2 or a clay flag left over
    // from one row would change the reward or the path taken in the next.
    ~EndScreen() {
        EndOfGameScreen::beforeNextLevel = nullptr;
        EndOfGameScreen::ClaimRVShowAmount = false;
        GameManager::PriceOfferBoardMode = false;
        GameManager::isClayLevel = false;
        GameManager::RestartIsCLayLevel = false;
        UnlockManager::RewardMultiplier = 1;
        GameManager::inst = nullptr;
        GlowDataManager::isOnLight = true;
    }

    template <class C>
    C* Child(const char* name, Transform* parent) {
        return GameObject::Create(name, parent)->AddComponent<C>();
    }
    GameObject* Child(const char* name, Transform* parent) { return GameObject::Create(name, parent); }

    void BuildScreen() {
        GameObject* canvas = GameObject::Create("Canvas");
        raycaster = canvas->AddComponent<ui::GraphicRaycaster>();
        screen = GameObject::Create("EndOfGame", canvas->GetTransform());
        // Inactive while its fields are filled, so no show starts on a half-wired screen. Open
        // does the activating.
        screen->SetActive(false);
        Transform* t = screen->GetTransform();
        end = screen->AddComponent<EndOfGameScreen>();
        // The amounts rise by 10 a star, so the sum paid also tells which star reward was picked.
        end->oneStarReward = Reward(Currency::Coin, 10);
        end->twoStarsReward = Reward(Currency::Coin, 20);
        end->threeStarsReward = Reward(Currency::Coin, 30);
        for (int i = 0; i < 3; ++i)
            end->stars.emplace_back(Child("Star", t));
        GameObject* area = Child("Reward", t);
        end->rewardAmountGroup = area;
        // The plain claim shows with the reward area that holds it.
        end->claimWithAmount = Child<ui::Button>("Claim", area->GetTransform());
        end->claimRV = Child<ui::Button>("ClaimRV", t);
        end->claimRVWithAmount = Child<ui::Button>("ClaimRVAmount", t);
        end->claimRVAmount = Child<ui::Text>("Amount", end->claimRVWithAmount->GetTransform());
        end->retryCannotCollect = Child("Retry", t);
        end->retryButton = Child<ui::Button>("RetryButton", end->retryCannotCollect->GetTransform());
        end->levelComplete = Child<ui::Text>("Level", t);
        end->ressemblance = Child<Game::RatingWidget>("Ressemblance", t);
        end->art = Child<Game::RatingWidget>("Art", t);
        end->color = Child<Game::RatingWidget>("Color", t);

        GameObject* barRoot = Child("UnlockBar", t);
        bar = barRoot->AddComponent<UnlockUI>();
        plan = Child<Game::Unlocks>("Plan", nullptr);
        bar->unlocks = plan;
        bar->group = Child("Group", barRoot->GetTransform());
        bar->progress = Child<ui::Image>("Fill", bar->group->GetTransform());
        end->unlockUI = bar;

        GameObject* boxGo = Child("GiftBox", t);
        // The box starts closed, so finding it active later means that a full unlock bar opened
        // it.
        boxGo->SetActive(false);
        box = boxGo->AddComponent<GiftDistribution>();
        box->claim = Child<ui::Button>("ClaimGift", boxGo->GetTransform());
        box->toolItemWidget = Child<ToolItemWidget>("Tool", boxGo->GetTransform());
        end->giftDistributionPopup = box;
    }
    // Replaces the plan with one list holding a tool per level, named after it: level 5 gives
    // tool_5. SortUnlocks has to follow, since the lists were assigned directly.
    void Plan(std::initializer_list<int> levels) {
        Game::Unlocks::UnlockList list;
        for (int lv : levels)
            list.unlocks.push_back({lv, Tool("tool_" + std::to_string(lv))});
        plan->allUnlocks = {list};
        plan->SortUnlocks(-1);
    }
    static ToolItem* Tool(const std::string& name) {
        ToolItem* item = DataAsset::CreateInstance<ToolItem>();
        item->SetName(name);
        return item;
    }
    // Shows the screen for a level finished with the given stars.
    void Open(int numStars) {
        screen->SetActive(true);
        screen->SetActive(false);
        // The star count is set while the screen is off, so the activation that follows is the one
        // that starts with it.
        end->DEBUGForceNumStars = numStars;
        screen->SetActive(true);
    }
    // Tests the condition before each step, so it stops on the first frame where it holds and
    // takes no step if it holds already. The last check after the loop covers the final frame, and
    // a false result means the time ran out.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float s = 0.f; s < seconds; s += kFrame) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }
    // Looks at the whole hierarchy, since a button may be active itself while a parent hides it.
    bool Shown(const Ref<ui::Button>& b) const { return b->GetGameObject()->IsActiveInHierarchy(); }
    // Watches the two video buttons only. The plain claim sits inside the reward area, which the
    // tests check through rewardAmountGroup.
    bool ClaimShown() const { return Shown(end->claimRV) || Shown(end->claimRVWithAmount); }
    int StarsShown() const {
        int n = 0;
        for (const auto& s : end->stars)
            n += s->IsActiveSelf() ? 1 : 0;
        return n;
    }
    // Gives the newest queued amount, or -1 for an empty queue, so that no payment cannot be
    // mistaken for a payment of zero.
    int Paid() const { return rewarder->Queue().empty() ? -1 : rewarder->Queue().back().quantity; }
    // Press and release take a frame each, so the screen gets to see the pointer down before it
    // goes up.
    void Release() {
        world.GetInputFeed().PointerDown({10, 10});
        world.Step(kFrame);
        world.GetInputFeed().PointerUp({10, 10});
        world.Step(kFrame);
    }

    GameManager* gm = nullptr;
    Rewarder* rewarder = nullptr;
    FakeAds* ads = nullptr;
    GameObject* screen = nullptr;
    EndOfGameScreen* end = nullptr;
    ui::GraphicRaycaster* raycaster = nullptr;
    UnlockUI* bar = nullptr;
    Game::Unlocks* plan = nullptr;
    GiftDistribution* box = nullptr;
    int completed = 0, failed = 0, collected = 0, nextLevelBuilds = 0;
    std::vector<int> coinsEvents, starEvents, restarts;
};

enum class Claim { Plain, Video, VideoFails };

TEST(EndOfGameScreenTest, AClaimPaysTheStarsRewardOnceAndBuildsTheNextLevelLaterForMoreCoins) {
    struct Case {
        int stars;
        Claim how;
        int multiplier;   // the unlock manager's reward multiplier
        int clientOffer;  // added on the price offer board; 0: board off
        bool showAmount;  // the video button carries its amount
        int paid;
        // Ten coins wait 1.75 + 0.25 = 2 s and 27 wait 1.75 + 0.675 = 2.425 s. Ninety coins would
        // add 2.25 s, which the limit cuts to 2, giving 3.75 s.
        float delay;  // 1.75 s plus 0.025 s a coin, at most 2 s more
    } cases[] = {
        {1, Claim::Plain, 1, 0, false, 10, 2.f},   {2, Claim::Video, 1, 0, false, 60, 3.25f},
        {3, Claim::Video, 1, 0, true, 90, 3.75f},  {3, Claim::VideoFails, 1, 0, false, 30, 2.5f},
        {3, Claim::Plain, 2, 0, false, 60, 3.25f}, {2, Claim::Plain, 1, 7, false, 27, 2.425f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, paying " << c.paid);
        EndScreen s;
        UnlockManager::RewardMultiplier = c.multiplier;
        GameManager::PriceOfferBoardMode = c.clientOffer != 0;
        s.rewarder->clientOffers = {c.clientOffer};
        EndOfGameScreen::ClaimRVShowAmount = c.showAmount;
        s.Open(c.stars);
        ASSERT_TRUE(s.RunUntil([&] { return s.ClaimShown(); }, 6.f));
        // Star events carry indices from 0, in order: two stars must raise 0 and then 1.
        std::vector<int> raised;
        for (int i = 0; i < c.stars; ++i)
            raised.push_back(i);
        EXPECT_EQ(s.StarsShown(), c.stars);
        EXPECT_EQ(s.starEvents, raised);
        EXPECT_EQ(s.completed, 1);
        EXPECT_EQ(s.failed, 0);
        EXPECT_TRUE(s.end->levelComplete->GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(s.end->retryCannotCollect->IsActiveSelf());
        EXPECT_TRUE(s.end->rewardAmountGroup->IsActiveSelf());
        EXPECT_EQ(s.Shown(s.end->claimRVWithAmount), c.showAmount);
        EXPECT_EQ(s.Shown(s.end->claimRV), !c.showAmount);
        if (c.showAmount) {
            EXPECT_EQ(s.end->claimRVAmount->GetText(), std::to_string(c.paid));
        }
        EXPECT_TRUE(s.rewarder->Queue().empty()) << "nothing is paid before the claim";

        if (c.how == Claim::Plain) {
            s.end->claimWithAmount->Press();
        } else {
            // Presses whichever video button this row shows, the other one being hidden. The
            // second press comes while the first video is unanswered and must not ask for another.
            ui::Button* video = (c.showAmount ? s.end->claimRVWithAmount : s.end->claimRV).Get();
            video->Press();
            video->Press();
            ASSERT_EQ(s.ads->asked, 1) << "one video at a time";
            EXPECT_EQ(s.ads->lastName, "claimmultiplier");
            EXPECT_TRUE(s.rewarder->Queue().empty()) << "nothing is paid while the video plays";
            Log::Capture log;
            const std::string why = "no fill";
            if (c.how == Claim::Video)
                s.ads->success();
            else
                s.ads->failure(&why);
            EXPECT_EQ(log.Contains("no fill"), c.how == Claim::VideoFails);
        }
        ASSERT_EQ(s.rewarder->Queue().size(), 1u);
        EXPECT_EQ(s.Paid(), c.paid);
        EXPECT_EQ(s.rewarder->Queue().back().currency, Currency::Coin);
        // The coins event belongs to the plain claim. After a video, paid or failed, it is not
        // raised, although the reward is queued all the same.
        EXPECT_EQ(s.coinsEvents, c.how == Claim::Plain ? std::vector<int>{c.paid} : std::vector<int>{});
        EXPECT_EQ(s.collected, 1);
        // The counter moves from 4 to 5 with the claim itself, before the wait for the next level
        // has run.
        EXPECT_EQ(s.gm->GetCurrentLevel(), 5);
        EXPECT_FALSE(s.ClaimShown());
        EXPECT_FALSE(s.end->rewardAmountGroup->IsActiveSelf());
        // Claims after the first pay nothing, ask for no video and leave the counter.
        s.end->OnTapClaim(1, true);
        s.end->OnClaimRV();
        EXPECT_EQ(s.rewarder->Queue().size(), 1u);
        EXPECT_EQ(s.ads->asked, c.how == Claim::Plain ? 0 : 1);
        EXPECT_EQ(s.gm->GetCurrentLevel(), 5);

        // Checks 0.05 s before the due time and 0.05 s after it, so both an early and a late build
        // fail. At 3.25 s that means none at 3.20 s and one at 3.30 s.
        s.world.RunFor(c.delay - 0.05f);
        EXPECT_EQ(s.nextLevelBuilds, 0);
        s.world.RunFor(0.1f);
        EXPECT_EQ(s.nextLevelBuilds, 1);
    }
}

TEST(EndOfGameScreenTest, AFailedLevelOffersOnlyARetryAndShowsTheBarWithoutMovingIt) {
    EndScreen s;
    s.Plan({5, 10});
    s.gm->SetCountersForTests(7, 7, 7);
    s.Open(0);
    ASSERT_TRUE(s.RunUntil([&] { return s.failed > 0; }, 6.f));
    EXPECT_EQ(s.completed, 0);
    EXPECT_TRUE(s.end->retryCannotCollect->IsActiveSelf());
    EXPECT_EQ(s.StarsShown(), 0);
    EXPECT_TRUE(s.starEvents.empty());
    EXPECT_TRUE(s.bar->group->IsActiveSelf());
    // Level 7 between the unlocks at 5 and 10 fills (7 - 5) / (10 - 5) = 0.4. A finished level
    // would move it on to 0.6.
    EXPECT_NEAR(s.bar->progress->GetFillAmount(), 0.4f, 1e-5f);
    // Gives a late bar move, a second failure report or a gift box time to appear before the
    // checks that none did.
    s.world.RunFor(3.f);
    EXPECT_EQ(s.failed, 1);
    EXPECT_NEAR(s.bar->progress->GetFillAmount(), 0.4f, 1e-5f);
    EXPECT_FALSE(s.box->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(s.ClaimShown());
    EXPECT_FALSE(s.end->rewardAmountGroup->IsActiveSelf());
    // Calls the claim handlers directly, past the hidden buttons: after a failed level they must
    // still pay nothing, ask for no video and plan no next level.
    s.end->OnTapClaim(1, true);
    s.end->OnClaimRV();
    EXPECT_TRUE(s.rewarder->Queue().empty());
    EXPECT_EQ(s.ads->asked, 0);
    EXPECT_EQ(s.gm->GetCurrentLevel(), 7);
    EXPECT_FALSE(s.end->IsInvoking("LoadNextLevelInvoke"));
    // A show that ended in the dark restarts with the room's lights back on.
    GameObject* glow = GameObject::Create("Glow");
    glow->AddComponent<GlowImageLight>();
    auto* picture = GameObject::Create("Picture", glow->GetTransform())->AddComponent<ui::RawImage>();
    picture->SetColor({1, 1, 1, 1});
    s.world.Step(kFrame);
    GlowDataManager::SetLight(false, false);
    s.world.RunFor(1.f);
    // Makes sure the picture really went dark. Otherwise the check for full brightness after the
    // retry would pass without the lights being restored.
    ASSERT_LT(picture->GetColor().g, 0.9f);
    s.end->retryButton->Press();
    EXPECT_EQ(s.restarts, std::vector<int>{7});
    // No frame runs between the press and this check, so the light has to be back at once and not
    // by a fade.
    EXPECT_FLOAT_EQ(picture->GetColor().g, 1.f);
}

TEST(EndOfGameScreenTest, TheUnlockBarAdvancesBeforeTheClaimAndAFullBarOpensTheGiftBoxFirst) {
    struct Case {
        std::vector<int> levels;
        int currentLevel;
        // From level 7 with unlocks at 5 and 10 the bar ends at (8 - 5) / 5 = 0.6. From level 0
        // with the first unlock at 1, finishing the level fills it.
        float fill;      // after the advance
        bool gift;       // the bar fills up and the box opens
        bool giftVideo;  // the box's video succeeds
    } cases[] = {
        {{5, 10}, 7, 0.6f, false, false},
        {{1, 3}, 0, 1.f, true, true},
        {{1, 3}, 0, 1.f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.currentLevel << " video " << c.giftVideo);
        EndScreen s;
        Game::Unlocks::UnlockList list;
        for (int lv : c.levels)
            list.unlocks.push_back({lv, EndScreen::Tool("tool_" + std::to_string(lv))});
        s.plan->allUnlocks = {list};
        s.plan->SortUnlocks(-1);
        s.gm->SetCountersForTests(c.currentLevel, c.currentLevel, c.currentLevel);
        s.Open(2);
        ASSERT_TRUE(s.RunUntil([&] { return s.bar->group->IsActiveSelf(); }, 4.f));
        // No tap can claim while the bar moves.
        EXPECT_FALSE(s.raycaster->IsEnabled());
        EXPECT_FALSE(s.ClaimShown());
        EXPECT_EQ(s.completed, 0);
        s.world.RunFor(1.f);
        EXPECT_FALSE(s.ClaimShown());
        if (!c.gift) {
            ASSERT_TRUE(s.RunUntil([&] { return s.ClaimShown(); }, 1.f));
            EXPECT_TRUE(s.raycaster->IsEnabled());
            EXPECT_NEAR(s.bar->progress->GetFillAmount(), c.fill, 1e-5f);
            EXPECT_FALSE(s.box->GetGameObject()->IsActiveSelf());
            EXPECT_EQ(s.completed, 1);
            continue;
        }
        ASSERT_TRUE(s.RunUntil([&] { return s.box->GetGameObject()->IsActiveSelf(); }, 3.f));
        EXPECT_TRUE(s.raycaster->IsEnabled());
        EXPECT_FALSE(s.bar->group->IsActiveSelf());
        EXPECT_EQ(s.box->giftDistributionType, GiftDistributionType::EndOfGame);
        ASSERT_NE(s.box->toGive.Get(), nullptr);
        // The box offers the tool whose level was just reached, tool_1, and not the later tool_3.
        EXPECT_EQ(s.box->toGive->GetName(), "tool_1");
        EXPECT_EQ(s.completed, 1) << "reported while the box is shown";
        s.world.RunFor(1.f);
        EXPECT_FALSE(s.ClaimShown()) << "the claim waits for the box";
        s.box->claim->Press();
        ASSERT_EQ(s.ads->asked, 1);
        Log::Capture quiet;
        const std::string why = "no fill";
        if (c.giftVideo) {
            s.ads->success();
            // After the video the opened gift stays up until a release closes it. A failed video
            // closes the box straight away, which is why that branch runs no frames.
            ASSERT_TRUE(s.RunUntil([&] { return s.box->IsGiftOpened(); }, 4.f));
            EXPECT_FALSE(s.ClaimShown());
            s.Release();
        } else {
            s.ads->failure(&why);
        }
        EXPECT_FALSE(s.box->GetGameObject()->IsActiveSelf());
        // Handed over only after the video; an item not handed over is offered again.
        EXPECT_EQ(PlayerPrefs::GetInt(Game::Unlocks::kIndexKey, 0), c.giftVideo ? 1 : 0);
        EXPECT_TRUE(s.ClaimShown());
        EXPECT_TRUE(s.end->rewardAmountGroup->IsActiveSelf());
        // The level was reported when the box opened, so the claim that appears after it must not
        // report it a second time.
        EXPECT_EQ(s.completed, 1);
        s.end->claimWithAmount->Press();
        EXPECT_EQ(s.Paid(), 20);
    }
}

TEST(EndOfGameScreenTest, StarsComeAfterTheBarsOneByOneUnlessAReleaseShowsThemAllAtOnce) {
    {
        // 0.5 s before the bars, 0.2 s after each, 0.5 s before the first star.
        EndScreen s;
        s.Open(2);
        // With three rating bars the first star is due at 0.5 + 3 x 0.2 + 0.5 = 1.6 s. The checks
        // at 1.5 s and 1.7 s lie on either side of it, and the second star is still to come at the
        // later one.
        s.world.RunFor(1.5f);
        EXPECT_EQ(s.StarsShown(), 0);
        s.world.RunFor(0.2f);
        EXPECT_EQ(s.StarsShown(), 1);
        EXPECT_EQ(s.starEvents, std::vector<int>{0});
    }
    // The block above has ended, so the first EndScreen is already destroyed. Were both alive, its
    // destructor would clear the manager pointer and the level hook this one uses.
    EndScreen s;
    s.Open(3);
    s.world.Step(kFrame);
    s.Release();
    s.world.Step(kFrame);
    EXPECT_EQ(s.StarsShown(), 3);
    // Skipping ahead shows the stars without raising their events, unlike the one-by-one path, and
    // the claim is there within the same few frames.
    EXPECT_TRUE(s.starEvents.empty());
    EXPECT_TRUE(s.ClaimShown());
}

TEST(EndOfGameScreenTest, AClayLevelPaysWithoutMovingTheCounterAndCountsTheClayLevelDone) {
    EndScreen s;
    // The same plan and level show the bar in the failed-level test, so its absence here comes
    // from the clay flag and not from an empty plan.
    s.Plan({5, 10});
    s.gm->SetCountersForTests(7, 7, 7);
    GameManager::isClayLevel = true;
    s.Open(2);
    ASSERT_TRUE(s.RunUntil([&] { return s.ClaimShown(); }, 6.f));
    EXPECT_FALSE(s.bar->group->IsActiveSelf()) << "no unlock bar on a clay level";
    EXPECT_FALSE(s.end->levelComplete->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(GameManager::RestartIsCLayLevel) << "a retry stays a clay level";
    // Switched on by hand so that the claim can be seen switching it off.
    UIManager::isShowClay = true;
    s.end->claimWithAmount->Press();
    EXPECT_FALSE(UIManager::isShowClay);
    EXPECT_EQ(s.Paid(), 20);
    EXPECT_EQ(s.gm->GetCurrentLevel(), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("ClayLevelsIndex", 0), 1);
    EXPECT_FALSE(GameManager::isClayLevel);
    // Twenty coins wait 1.75 + 0.5 = 2.25 s, so the build has happened by 2.3 s.
    s.world.RunFor(2.3f);
    EXPECT_EQ(s.nextLevelBuilds, 1);
}

}  // namespace

// The photo of a piece shown in the dark glows; the light coming back switches the screen effects off.
TEST(EndOfGameScreenTest, TheScreenEffectsAreOnAtThePhotoOnlyWhenTheShowEndedInTheDark) {
    struct Case {
        bool glowClay, lightOn, effectsOn;
    };
    // The effects need both a glowing piece and the light off. The other two rows each take one of
    // these away.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        EndScreen s;
        GameObject* fx = GameObject::Create("PhotoGlow");
        // BuildScreen leaves the three effect fields unset, so this test wires them itself, on an
        // object outside the screen.
        s.end->bloomEffect = fx->AddComponent<BloomEffect>();
        s.end->postProcessVolume = fx->AddComponent<PostProcessVolume>();
        s.end->postProcessLayer = fx->AddComponent<PostProcessLayer>();
        const std::vector<Component*> effects = {s.end->bloomEffect.Get(), s.end->postProcessVolume.Get(),
                                                 s.end->postProcessLayer.Get()};
        // Each effect starts in the opposite state to the one expected, so a screen that never
        // touched them would fail in every row.
        for (Component* e : effects)
            e->SetEnabled(!c.effectsOn);
        // The reset comes first and the row's flags after it, so the values standing when the
        // screen opens are those of the row.
        GlowDataManager::GlowDataInit();
        GlowDataManager::Glow_For_Coins = 1;
        GlowDataManager::haveglowClay = c.glowClay;
        GlowDataManager::isOnLight = c.lightOn;
        int photos = 0;
        EndOfGameScreen::OnShowPolaroid.Add(s.end, [&] { ++photos; });
        s.Plan({5, 10});
        s.Open(2);
        // Stops at the first photo event, so the effects are read at that moment and before
        // anything can switch them off again.
        ASSERT_TRUE(s.RunUntil([&] { return photos > 0; }, 6.f));
        for (Component* e : effects)
            EXPECT_EQ(e->IsEnabled(), c.effectsOn) << c.glowClay << c.lightOn;
        // Continuing ends the dark part in every row: the light flag comes back on and effects
        // that were already off stay off.
        s.end->OnTapContinue();
        for (Component* e : effects)
            EXPECT_FALSE(e->IsEnabled()) << "off with the light";
        EXPECT_TRUE(GlowDataManager::isOnLight);
        // The EndScreen destructor restores the light flag but not this value, so the row puts it
        // back itself before resetting the glow data.
        GlowDataManager::Glow_For_Coins = 0;
        GlowDataManager::GlowDataInit();
    }
}

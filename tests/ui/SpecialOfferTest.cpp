// The special offer over the show step: when it takes over, which set, offer and layout it shows, what a
// take pays, and that the waiting step is released once.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/items/BrushItem.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/BrushItemWidget.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "ui/SpecialOfferPopup.h"

using namespace engine;

namespace {

// Drives the special offer popup from its show hook to its payout, with an ad handler that keeps
// the video's callbacks instead of playing anything. A test fills offers, sets the static
// OffersIndex, calls TakeOver, presses a take button and then invokes the kept success or failure
// to decide how the video ended. Results are read from the active flags and texts of the widgets,
// from the rewarder's queue for coins and from the saved lock records for items. The index, the
// multiplier and the preferences outlive a test, so the fixture resets them.
class FakeAds : public AdHandler {
public:
    std::function<void()> success;
    FailureCallback failure;
    std::string placement;
    int asked = 0;
    void InterstitialOpportunity(const std::string&) override {}
    // Reports a video as ready whatever the argument, so a take goes on to PlayRewardedAd.
    bool canPlayRewardedAd(bool) override { return true; }
    bool wasInterstitialActive() override { return false; }
    bool wasRewardedAdActive() override { return false; }
    // Nothing plays and neither callback runs here; the test calls one later. A second request
    // would replace the kept callbacks and raise asked, which is how the tests tell one video from
    // several.
    void PlayRewardedAd(const std::string& name, std::function<void()> onSuccess,
                        FailureCallback onFailure) override {
        ++asked;
        placement = name;
        success = std::move(onSuccess);
        failure = std::move(onFailure);
    }
};

// The name doubles as the save key: Owned("tool_offer") later looks up the item created here under
// that same string.
template <class T>
T* ItemNamed(const std::string& name) {
    T* t = DataAsset::CreateInstance<T>();
    t->SetName(name);
    return t;
}

ui::Text* NewText(Transform* parent) {
    return GameObject::Create("Amount", parent)->AddComponent<ui::Text>();
}

// A take button with the widgets it gives sitting on it.
template <class... W>
ui::Button* TakeButton(Transform* parent, const std::string& name, engine::Ref<W>&... widgets) {
    // The widget references are filled in by the fold below, one child object per reference, so
    // the caller's fields point at the new widgets on return. With no references passed the pack
    // is empty and a bare button comes back, as for the coin buttons.
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<ui::Image>();
    auto* b = go->AddComponent<ui::Button>();
    ((widgets = GameObject::Create("Widget", go->GetTransform())->AddComponent<W>()), ...);
    return b;
}

// Wires the popup by hand, with three layout groups, their take buttons and their amount texts,
// plus the services a take reaches. Tests differ in the offers, the index and the level they pass.
class SpecialOfferTest : public ::testing::Test {
protected:
    SpecialOfferTest() {
        // Cleared before the unlock manager and the items exist, so a lock record left by an
        // earlier run cannot make an item count as owned.
        PlayerPrefs::DeleteAll();
        SpecialOfferPopup::OffersIndex = 0;
        ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
        unlocks = GameObject::Create("Unlocks")->AddComponent<UnlockManager>();
        // Held still, so that what a take pays stays in its queue to be read.
        GameObject* queue = GameObject::Create("Rewarder");
        queue->SetActive(false);
        rewarder = queue->AddComponent<Rewarder>();
        tool = ItemNamed<ToolItem>("tool_offer");
        tool2 = ItemNamed<ToolItem>("tool_bundle");
        brush = ItemNamed<BrushItem>("brush_offer");
        ui::Canvas* canvas = ui::CreateCanvas("Canvas", 0);
        GameObject* root = GameObject::Create("SpecialOffer", canvas->GetTransform());
        // The component is added and its fields are filled while the root is inactive. The
        // activation at the end of the constructor then finds the references in place.
        root->SetActive(false);
        // The popup is a child of the object that carries the component. Hiding it closes the
        // offer on screen while the component stays active, so its timed work, such as an item's
        // flight, can go on.
        GameObject* pop = GameObject::Create("Popup", root->GetTransform());
        offer = root->AddComponent<SpecialOfferPopup>();
        offer->popup = pop;
        offer->rewarder = rewarder;
        offer->looseIt = GameObject::Create("LooseIt", pop->GetTransform());
        offer->group1 = GameObject::Create("Group1", pop->GetTransform());
        offer->group2 = GameObject::Create("Group2", pop->GetTransform());
        offer->group3 = GameObject::Create("Group3", pop->GetTransform());
        Transform* g1 = offer->group1->GetTransform();
        Transform* g2 = offer->group2->GetTransform();
        Transform* g3 = offer->group3->GetTransform();
        offer->group1CoinReward = NewText(g1);
        offer->group1BundleCoinReward = NewText(g1);
        offer->group2CoinReward = NewText(g2);
        offer->takeGroup1Coin = TakeButton(g1, "Coin");
        offer->takeGroup1Tool = TakeButton(g1, "Tool", offer->group1ToolReward);
        offer->takeGroup1Bundle =
            TakeButton(g1, "Bundle", offer->group1BundleToolReward, offer->group1BundleBrushReward);
        offer->takeGroup2Coin = TakeButton(g2, "Coin");
        offer->takeGroup2Tool = TakeButton(g2, "Tool", offer->group2ToolReward);
        offer->takeGroup2Brush = TakeButton(g2, "Brush", offer->group2BrushReward);
        // Layout three has a single button that holds both a tool and a brush widget, so the
        // component itself has to choose which item a take gives.
        offer->takeGroup3Tool = TakeButton(g3, "Gift", offer->group3ToolReward, offer->group3BrushReward);
        // A level's place in this list, and not its number, picks the offer: level 3 is place 0,
        // level 5 place 1 and level 9 place 2.
        offer->levels = {3, 5, 9};
        offer->itemAddedFloatingTextIndex = -1;
        root->SetActive(true);
    }
    // Puts back the static hook, index and multiplier, which would otherwise reach the next test.
    // The World is a member, so it still exists while this body runs.
    ~SpecialOfferTest() override {
        SpecialOfferPopup::OffersIndex = 0;
        Game::ShowStep::OnSpecialOffer = nullptr;
        UnlockManager::RewardMultiplier = 1;
        PlayerPrefs::DeleteAll();
    }
    // The first three arguments fill the single rewards and the last two the bundle. Without them
    // the bundle has no tool and 0 coins; its brush is not set here.
    SpecialOfferPopup::Offer Make(int coins, ToolItem* t, BrushItem* b, ToolItem* bundleTool = nullptr,
                                  int bundleCoins = 0) {
        SpecialOfferPopup::Offer o;
        o.coinReward = Reward(Currency::Coin, coins);
        o.toolReward = t;
        o.brushReward = b;
        o.toolBundleReward = bundleTool;
        o.coinBundleReward = Reward(Currency::Coin, bundleCoins);
        return o;
    }
    // Gives the number of the first group whose own flag is on, or 0 if none is. If two groups
    // were on at once, the lower number would be returned.
    int Layout() const {
        for (int i = 1; i <= 3; ++i) {
            const engine::Ref<GameObject>& g = i == 1   ? offer->group1
                                               : i == 2 ? offer->group2
                                                        : offer->group3;
            if (g->IsActiveSelf()) return i;
        }
        return 0;
    }
    void TapTake(ui::Button* b) { b->Press(); }
    // Adds up the coin rewards still waiting in the queue and counts other currencies as 0. This
    // works because the rewarder's object is inactive and does not empty the queue.
    int Paid() const {
        int n = 0;
        for (const Reward& r : rewarder->Queue())
            n += r.currency == Currency::Coin ? r.quantity : 0;
        return n;
    }
    // Unlocked for good: the saved lock record (an item without a price counts as bought).
    bool Owned(const std::string& id) {
        // A missing record reads as the locked value, so an untouched item fails this first
        // comparison, whatever isPurchased says about it.
        return PlayerPrefs::GetInt(id, UnlockManager::itemLockedSaveValue) >=
                   UnlockManager::itemUnlockedSaveValue &&
               unlocks->isPurchased(id);
    }

    World world;
    FakeAds* ads = nullptr;
    UnlockManager* unlocks = nullptr;
    Rewarder* rewarder = nullptr;
    ToolItem *tool = nullptr, *tool2 = nullptr;
    BrushItem* brush = nullptr;
    SpecialOfferPopup* offer = nullptr;
};

TEST_F(SpecialOfferTest, TheHookTakesOverOnlyOnAListedLevelWithAnIndexThatNamesALayout) {
    // One set with one offer serves each index here: for index 4 the set is (4 - 1) mod 1 = 0, so
    // what is lacking there is a layout, not a set.
    offer->offers = {{"only", {Make(100, tool, brush)}}};
    struct Case {
        const char* name;
        int index, level;
        bool dryRun, takes;
    } cases[] = {
        {"switched off by default", 0, 3, false, false}, {"a listed level", 1, 3, false, true},
        {"a level not listed", 1, 4, false, false},      {"a dry run", 1, 3, true, false},
        {"an index with no layout", 4, 3, false, false}, {"a negative index", -2, 5, false, false},
    };
    for (const Case& c : cases) {
        SpecialOfferPopup::OffersIndex = c.index;
        Log::Capture log;
        // The return value and the open state must agree: a refusal may not leave a half-opened
        // popup behind.
        EXPECT_EQ(offer->TakeOver(nullptr, c.level, c.dryRun), c.takes) << c.name;
        EXPECT_EQ(offer->IsOpen(), c.takes) << c.name;
        if (c.index == 4) {
            EXPECT_TRUE(log.Contains(Log::Level::Error, "nothing to show")) << c.name;
        }
        // An accepted offer stays open. Unless it is closed here, the next case would find IsOpen
        // true although its own call was refused.
        offer->popup->SetActive(false);
    }
    // No sets, or a set without offers: nothing to fill, and the level goes on.
    SpecialOfferPopup::OffersIndex = 1;
    offer->offers = {{"empty", {}}};
    EXPECT_FALSE(offer->TakeOver(nullptr, 3, false));
    offer->offers.clear();
    EXPECT_FALSE(offer->TakeOver(nullptr, 3, false));
}

TEST_F(SpecialOfferTest, TheIndexPicksTheSetAndLayoutAndTheLevelsPlacePicksTheOffer) {
    ToolItem* other = ItemNamed<ToolItem>("tool_other");
    // The coin amounts differ from offer to offer, so the quantity alone tells which one was
    // chosen: 10 is set A, 20 and 30 are set B, 40 is set C.
    offer->offers = {{"A", {Make(10, tool, nullptr)}},
                     {"B", {Make(20, tool, nullptr), Make(30, other, nullptr)}},
                     {"C", {Make(40, tool, nullptr)}}};
    // For the last row the set is (3 - 1) mod 3 = 2, which is C. For level 9 the place is 2, and 2
    // mod 2 = 0 leads back to the first offer of B.
    struct Case {
        int index, level, layout, coins;
        ToolItem* shown;
    } cases[] = {
        {5, 3, 1, 20, tool},   // set (5 - 1) mod 3 = 1, layout 1
        {2, 3, 2, 20, tool},   // set 1, layout 2
        {2, 5, 2, 30, other},  // the second listed level takes the second offer
        {2, 9, 2, 20, tool},   // the third wraps round the set's two offers
        {3, 3, 3, 40, tool},
    };
    for (const auto& c : cases) {
        SpecialOfferPopup::OffersIndex = c.index;
        ASSERT_TRUE(offer->TakeOver(nullptr, c.level, false)) << c.index << " " << c.level;
        EXPECT_EQ(Layout(), c.layout) << c.index << " " << c.level;
        EXPECT_EQ(offer->currentOffer.coinReward.quantity, c.coins) << c.index << " " << c.level;
        EXPECT_EQ(offer->currentOffer.toolReward.Get(), c.shown);
        offer->popup->SetActive(false);
    }
    // The debug overrides win over the remote index and the level's place.
    offer->DEBUGForcedOffers = 2;
    // Counted from 0, so 1 means the second offer, although level 3 alone would give the first.
    // The forced 2 above selects set (2 - 1) mod 3 = 1 and layout 2, in spite of the remote index
    // 1 set next.
    offer->DEBUGForcedOffer = 1;
    SpecialOfferPopup::OffersIndex = 1;
    ASSERT_TRUE(offer->TakeOver(nullptr, 3, false));
    EXPECT_EQ(Layout(), 2);
    EXPECT_EQ(offer->currentOffer.toolReward.Get(), other);
}

TEST_F(SpecialOfferTest, AbsentItemsHideTheirDisplayAndTakeButtonInsteadOfFailing) {
    offer->offers = {{"coins only", {Make(50, nullptr, nullptr)}}};
    // Layout two gives coins, tool and brush a button each, so the hiding can be checked item by
    // item.
    SpecialOfferPopup::OffersIndex = 2;
    ASSERT_TRUE(offer->TakeOver(nullptr, 3, false));
    EXPECT_TRUE(offer->takeGroup2Coin->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(offer->takeGroup2Tool->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(offer->takeGroup2Brush->GetGameObject()->IsActiveSelf());
    // The widget's own flag must be off too, not just its parent button's.
    EXPECT_FALSE(offer->group2ToolReward->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(offer->group2CoinReward->GetText(), "50");
}

TEST_F(SpecialOfferTest, TheDeclineShowsAfterItsDelayAndReleasesTheShowOnce) {
    offer->offers = {{"A", {Make(50, tool, brush)}}};
    SpecialOfferPopup::OffersIndex = 1;
    ASSERT_TRUE(offer->TakeOver(nullptr, 3, false));
    // The two runs bracket the delay: the first sample is 0.3 s before it, the second 0.2 s after
    // it.
    world.RunFor(offer->looseItDelay - 0.3f);
    EXPECT_FALSE(offer->looseIt->IsActiveSelf());
    world.RunFor(0.5f);
    EXPECT_TRUE(offer->looseIt->IsActiveSelf());
    offer->HidePopup();
    // The second call must do no harm. Afterwards the popup is closed, no video has been asked for
    // and nothing is paid.
    offer->HidePopup();
    world.RunFor(0.1f);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_EQ(ads->asked, 0);
    EXPECT_EQ(Paid(), 0);
}

TEST_F(SpecialOfferTest, TakingCoinsPaysThemMultipliedForOneVideoHoweverOftenTapped) {
    UnlockManager::RewardMultiplier = 2;
    offer->offers = {{"A", {Make(150, tool, brush)}}};
    SpecialOfferPopup::OffersIndex = 1;
    ASSERT_TRUE(offer->TakeOver(nullptr, 3, false));
    // The label shows 150 * 2 = 300, and the payout below is 300 as well, so the multiplier is
    // applied once to each and not a second time on paying.
    EXPECT_EQ(offer->group1CoinReward->GetText(), "300");
    TapTake(offer->takeGroup1Coin.Get());
    TapTake(offer->takeGroup1Coin.Get());
    // A different take button counts as a repeat while the first video is pending: asked stays at
    // 1, and the tool is still not owned at the end.
    TapTake(offer->takeGroup1Tool.Get());
    ASSERT_EQ(ads->asked, 1);
    EXPECT_EQ(ads->placement, "takeoffer");
    ads->success();
    world.RunFor(3.f);
    EXPECT_EQ(Paid(), 300);
    EXPECT_FALSE(Owned("tool_offer"));
    EXPECT_FALSE(offer->IsOpen());
}

TEST_F(SpecialOfferTest, AFailedVideoGivesNothingAndClosesAfterHalfASecond) {
    offer->offers = {{"A", {Make(150, tool, brush)}}};
    SpecialOfferPopup::OffersIndex = 1;
    ASSERT_TRUE(offer->TakeOver(nullptr, 3, false));
    TapTake(offer->takeGroup1Tool.Get());
    // Opened after the tap, so the error it catches comes from the failure callback.
    Log::Capture log;
    const std::string reason = "no fill";
    ads->failure(&reason);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "no fill"));
    // Still open 0.3 s after the failure and closed at 0.3 + 0.4 = 0.7 s, which puts the closing
    // between the two samples.
    world.RunFor(0.3f);
    EXPECT_TRUE(offer->IsOpen());
    world.RunFor(0.4f);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_FALSE(Owned("tool_offer"));
    EXPECT_EQ(Paid(), 0);
}

TEST_F(SpecialOfferTest, AnItemTakenIsUnlockedAndOwnedAtOnce) {
    struct Case {
        const char* name;
        int index;
        SpecialOfferPopup::Offer o;
        std::function<ui::Button*()> take;
        const char* owned;
        const char* notOwned;
    } cases[] = {
        {"layout one's tool", 1, Make(0, tool, brush), [&] { return offer->takeGroup1Tool.Get(); },
         "tool_offer", "brush_offer"},
        {"layout two's brush", 2, Make(0, tool, brush), [&] { return offer->takeGroup2Brush.Get(); },
         "brush_offer", "tool_offer"},
        {"layout three with both gives the tool", 3, Make(0, tool, brush),
         [&] { return offer->takeGroup3Tool.Get(); }, "tool_offer", "brush_offer"},
        {"layout three with a brush only", 3, Make(0, nullptr, brush),
         [&] { return offer->takeGroup3Tool.Get(); }, "brush_offer", "tool_offer"},
    };
    for (auto& c : cases) {
        // An item that one case unlocks must be locked in the next: the first case gives
        // tool_offer, and the second expects it not to be owned.
        PlayerPrefs::DeleteAll();
        offer->offers = {{"A", {c.o}}};
        SpecialOfferPopup::OffersIndex = c.index;
        ASSERT_TRUE(offer->TakeOver(nullptr, 3, false)) << c.name;
        TapTake(c.take());
        ads->success();
        // No world step has run since the callback, so the unlock must be saved inside it and not
        // at the end of the item's flight.
        EXPECT_TRUE(Owned(c.owned)) << c.name;
        EXPECT_FALSE(Owned(c.notOwned)) << c.name;
        // The popup hides at once; the flying copy stays in sight beside it.
        EXPECT_FALSE(offer->IsOpen()) << c.name;
        // Lets the flight end, so the next case does not start with an animation still running.
        world.RunFor(3.f);
    }
}

TEST_F(SpecialOfferTest, TheBundlePaysItsCoinsFirstAndFliesItsItemAfter) {
    // Layout one offers 150 coins and tool on their own, and 80 coins with tool2 as the bundle.
    // Taking the bundle must therefore pay 80, not 150 or 230, and leave tool_offer locked.
    offer->offers = {{"A", {Make(150, tool, nullptr, tool2, 80)}}};
    SpecialOfferPopup::OffersIndex = 1;
    ASSERT_TRUE(offer->TakeOver(nullptr, 3, false));
    EXPECT_TRUE(offer->group1BundleToolReward->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(offer->group1BundleBrushReward->GetGameObject()->IsActiveSelf());
    TapTake(offer->takeGroup1Bundle.Get());
    ads->success();
    // Ownership comes first and does not wait for the coins or the flight, which follow over time.
    EXPECT_TRUE(Owned("tool_bundle"));
    EXPECT_FALSE(Owned("tool_offer"));
    world.RunFor(0.5f);
    EXPECT_EQ(Paid(), 80);
    // No copy flies before the coins have had their time.
    auto copies = [&] {
        // Counts the tool widgets placed directly under the offer's own transform, where the
        // flying copy goes. The fixture's widgets sit under their take buttons and so are not
        // counted.
        int n = 0;
        for (ToolItemWidget* w : FindObjectsOfType<ToolItemWidget>(true))
            n += w->GetTransform()->GetParent() == offer->GetTransform() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(copies(), 0);
    // By now 0.5 s more than the coins' time has passed since the callback, so the copy is in
    // flight.
    world.RunFor(offer->distributeCoinsDuration);
    EXPECT_EQ(copies(), 1);
    // The extra second is a margin for the copy to be removed after its flight.
    world.RunFor(offer->itemAnimationDuration + 1.f);
    EXPECT_EQ(copies(), 0);
}

}  // namespace

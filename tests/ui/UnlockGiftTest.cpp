// The unlock bar's advance towards the next gift, and the gift box that hands the item over.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/items/BrushItem.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelItemWidget.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "steps/decorating/BrushItemWidget.h"
#include "tests/ui/FakeAds.h"
#include "ui/GiftDistribution.h"
#include "ui/UnlockUI.h"

using namespace engine;

namespace {

// An in-memory item; its name also serves as the id of its lock record, as the gift box tests
// below read it back.
ToolItem* Tool(const std::string& name) {
    ToolItem* t = DataAsset::CreateInstance<ToolItem>();
    t->SetName(name);
    return t;
}

// An unlock bar over a plan of its own. Levels and items are paired in order, and a level beyond
// the last item gets a null one.
struct Bar {
    UnlockUI* ui = nullptr;
    Game::Unlocks* plan = nullptr;
    ui::Image* fill = nullptr;
    ui::Text* percent = nullptr;
    GameObject* group = nullptr;
    Bar(std::initializer_list<int> levels, std::initializer_list<ScriptableItem*> items) {
        // The index of the next unlock is kept in the prefs, so an earlier test's progress would
        // otherwise change which item comes next.
        PlayerPrefs::DeleteAll();
        plan = GameObject::Create("Plan")->AddComponent<Game::Unlocks>();
        Game::Unlocks::UnlockList list;
        auto item = items.begin();
        for (int lv : levels)
            list.unlocks.push_back({lv, item != items.end() ? *item++ : nullptr});
        plan->allUnlocks = {list};
        plan->SortUnlocks(-1);
        GameObject* root = GameObject::Create("UnlockBar");
        group = GameObject::Create("Group", root->GetTransform());
        fill = GameObject::Create("Fill", group->GetTransform())->AddComponent<ui::Image>();
        percent = GameObject::Create("Percent", group->GetTransform())->AddComponent<ui::Text>();
        ui = root->AddComponent<UnlockUI>();
        ui->unlocks = plan;
        ui->group = group;
        ui->progress = fill;
        ui->percent = percent;
        ui->gift = GameObject::Create("Gift", group->GetTransform());
        ui->giftPunchDelay = 0.2f;
    }
};

// The bar's segment runs from the previous unlock's level, or 0 for the first, to the next one.
// With unlocks at 5 and 10, level 7 stands at (7 - 5) / 5 = 0.4 and completing it moves the bar to
// 0.6; with 3 and 7, the first level goes from 0 to 1/3, captioned 33%. The item is returned just
// when the target is full.
TEST(UnlockUITest, EachCompletedLevelAdvancesTheBarByItsShareOfTheSegment) {
    World world;
    struct Case {
        std::vector<int> levels;
        int currentLevel;
        float from, to;
        const char* caption;
        bool givesItem;
    } cases[] = {
        {{5, 10}, 7, 0.4f, 0.6f, "60%", false},
        {{5, 10}, 9, 0.8f, 1.f, "100%", true},
        {{3, 7}, 0, 0.f, 1.f / 3.f, "33%", false},
        {{1, 3}, 0, 0.f, 1.f, "100%", true},
    };
    ToolItem* first = Tool("tool_dots");
    for (const Case& c : cases) {
        Bar bar({}, {});
        Game::Unlocks::UnlockList list;
        for (int lv : c.levels)
            list.unlocks.push_back({lv, first});
        bar.plan->allUnlocks = {list};
        bar.plan->SortUnlocks(-1);
        float duration = -1.f;
        // Animate takes the level just reached, one above the completed one: level 7 completed is
        // passed as 8.
        ScriptableItem* got = bar.ui->Animate(c.currentLevel + 1, duration);
        EXPECT_TRUE(bar.group->IsActiveSelf());
        EXPECT_NEAR(bar.fill->GetFillAmount(), c.from, 1e-5f) << c.currentLevel;
        EXPECT_EQ(got != nullptr, c.givesItem) << c.currentLevel;
        // 1.25 s for a plain advance. A full bar adds the 0.2 s punch delay set in Bar and another
        // 0.5 s, 1.95 s in all.
        const float expected = 0.5f + 0.75f + (c.givesItem ? 0.2f + 0.5f : 0.f);
        EXPECT_NEAR(duration, expected, 1e-5f) << c.currentLevel;
        world.RunFor(duration + 0.1f);
        EXPECT_NEAR(bar.fill->GetFillAmount(), c.to, 1e-5f) << c.currentLevel;
        EXPECT_EQ(bar.percent->GetText(), c.caption) << c.currentLevel;
    }
}

// The item on offer follows the saved index, which Animate reads but does not move;
// SetCurrentUnlockIndex moves it on, from a at level 1 to b at level 3.
TEST(UnlockUITest, TheFullBarPunchesTheGiftAndHandsOverTheNextItemNotYetGiven) {
    World world;
    ToolItem* a = Tool("tool_a");
    ToolItem* b = Tool("tool_b");
    Bar bar({1, 3}, {a, b});
    int bounces = 0;
    UnlockUI::OnBounceGift.Add(bar.ui, [&] { ++bounces; });
    float duration = 0.f;
    EXPECT_EQ(bar.ui->Animate(1, duration), a);
    // The bar is full at 1.25 s and the punch due 0.2 s later, at 1.45 s: none is counted at 1.35
    // s, one at 1.55 s.
    world.RunFor(0.5f + 0.75f + 0.1f);
    EXPECT_EQ(bounces, 0) << "the punch waits for its delay";
    world.RunFor(0.2f);
    EXPECT_EQ(bounces, 1);
    // Not handed over (the gift box was not opened): the same item is offered again.
    EXPECT_EQ(bar.ui->Animate(1, duration), a);
    bar.ui->SetCurrentUnlockIndex();
    EXPECT_EQ(PlayerPrefs::GetInt(Game::Unlocks::kIndexKey, 0), 1);
    EXPECT_EQ(bar.ui->Animate(3, duration), b);
}

TEST(UnlockUITest, NoBarBeyondTheLastUnlockAndSameLevelUnlocksShowNothing) {
    World world;
    ToolItem* a = Tool("tool_a");
    Bar bar({5, 10}, {a, a});
    EXPECT_TRUE(bar.ui->HasUnlockLeft(1));
    EXPECT_TRUE(bar.ui->HasUnlockLeft(10));
    EXPECT_FALSE(bar.ui->HasUnlockLeft(11));
    bar.ui->Show(10);
    EXPECT_FALSE(bar.group->IsActiveSelf());
    // Non-zero on purpose: with nothing to advance to, Animate has to write 0 itself.
    float duration = 1.f;
    EXPECT_EQ(bar.ui->Animate(11, duration), nullptr);
    EXPECT_FALSE(bar.group->IsActiveSelf());
    EXPECT_EQ(duration, 0.f);
    // A failed level shows where the bar stands, without moving it.
    bar.ui->Show(7);
    EXPECT_TRUE(bar.group->IsActiveSelf());
    EXPECT_NEAR(bar.fill->GetFillAmount(), 0.4f, 1e-5f);
    EXPECT_EQ(bar.percent->GetText(), "40%");
    EXPECT_EQ(bar.ui->Animate(11, duration), nullptr);
    EXPECT_FALSE(bar.group->IsActiveSelf()) << "a bar with nothing to advance to is hidden";

    // Two unlocks at level 4 have no levels between them, so the share would be a division by
    // zero; the expected answer is an empty 0 to 0.
    Bar twin({4, 4}, {a, a});
    EXPECT_EQ(twin.ui->ComputeProgression(1, 4), (std::pair<float, float>(0.f, 0.f)));
}

// A gift box with the widgets and titles of both looks, a fake advert door whose answer the test
// gives by hand, and counters for the two callbacks: claimed when the item is handed over, closed
// when the box is disabled.
struct Box {
    GiftDistribution* box = nullptr;
    ToolItemWidget* widget = nullptr;
    FakeAds* ads = nullptr;
    UnlockManager* unlocks = nullptr;
    int claimed = 0, closed = 0;
    Box() {
        PlayerPrefs::DeleteAll();
        ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
        unlocks = GameObject::Create("Unlocks")->AddComponent<UnlockManager>();
        GameObject* root = GameObject::Create("GiftBox");
        // Inactive during the set-up; Open enables it once the references, the type and the item
        // are in place.
        root->SetActive(false);
        GameObject* claimGo = GameObject::Create("Claim", root->GetTransform());
        claimGo->AddComponent<ui::Image>();
        GameObject* w = GameObject::Create("Tool", root->GetTransform());
        widget = w->AddComponent<ToolItemWidget>();
        box = root->AddComponent<GiftDistribution>();
        box->claim = claimGo->AddComponent<ui::Button>();
        box->toolItemWidget = widget;
        box->tutorial = GameObject::Create("Hint", root->GetTransform());
        box->brushItemWidget =
            GameObject::Create("Brush", root->GetTransform())->AddComponent<BrushItemWidget>();
        box->modelItemWidget =
            GameObject::Create("Model", root->GetTransform())->AddComponent<ModelItemWidget>();
        // Both looks' titles: the kind captions of the UI box, the title group of the 3D one.
        auto make = [root](const char* name) { return GameObject::Create(name, root->GetTransform()); };
        box->NewGiftRoot = make("NewTitle");
        box->toolText = make("ToolText");
        box->brushText = make("BrushText");
        box->itemText = make("ItemText");
        box->titleGroup = make("Title");
        box->toolTitle = make("ToolTitle");
        box->brushTitle = make("BrushTitle");
        box->modelItemTitle = make("ModelTitle");
        box->endOfDistribution = make("TapToContinue");
        box->OnGiftClaimed = [this] { ++claimed; };
        box->OnDisabled = [this] { ++closed; };
    }
    void Open(GiftDistributionType type, ScriptableItem* item) {
        // Both are set before the activation, since the type decides whether the box waits for a
        // video or opens by itself.
        box->giftDistributionType = type;
        box->toGive = item;
        box->GetGameObject()->SetActive(true);
    }
};

// The saved lock record: unlocked, then purchased, for good.
int Record(const std::string& id) {
    // No record reads as locked, so an item that was never touched and one saved as locked give
    // the same answer.
    return PlayerPrefs::GetInt(id, UnlockManager::itemLockedSaveValue);
}

// A whole tap, with a frame each for press and release so that the box can see both.
void Release(World& world) {
    world.GetInputFeed().PointerDown({10, 10});
    world.Step(1.f / 60.f);
    world.GetInputFeed().PointerUp({10, 10});
    world.Step(1.f / 60.f);
}

// Walks the box through its order: wait, Claim asks for one video, its success hands the item
// over, the opening plays, and then a tap closes it. The hand-over does not wait for the opening,
// so the item is saved while IsGiftOpened is still false.
TEST(GiftDistributionTest, TheEndOfLevelBoxOpensOnlyAfterTheVideoAndATapThenClosesIt) {
    World world;
    Box b;
    ToolItem* item = Tool("tool_gift");
    int opened = 0, taken = 0;
    GiftDistribution::OnOpenGift.Add(b.box, [&] { ++opened; });
    GiftDistribution::OnTakeGift.Add(b.box, [&] { ++taken; });
    b.Open(GiftDistributionType::EndOfGame, item);
    EXPECT_TRUE(b.box->claim->GetGameObject()->IsActiveSelf());
    ASSERT_NE(b.box->GetGiftRoot(), nullptr);
    world.RunFor(1.f);
    EXPECT_EQ(opened, 0) << "nothing opens before the video";
    // A tap before the box is open does not close it.
    Release(world);
    EXPECT_TRUE(b.box->GetGameObject()->IsActiveSelf());
    b.box->Claim();
    ASSERT_EQ(b.ads->asked, 1);
    b.ads->success();
    world.Step(1.f / 60.f);
    // Handed over at once, before any animation.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(b.claimed, 1);
    EXPECT_GE(Record("tool_gift"), UnlockManager::itemUnlockedSaveValue);
    EXPECT_TRUE(b.unlocks->isPurchased("tool_gift"));
    EXPECT_FALSE(b.box->claim->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(b.box->tutorial->IsActiveSelf());
    EXPECT_FALSE(b.box->IsGiftOpened());
    world.RunFor(2.f);
    EXPECT_TRUE(b.widget->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(b.widget->GetItem(), item);
    ASSERT_TRUE(b.box->IsGiftOpened());
    // Taken before the closing tap, so that the object can still be asked about after the box has
    // let go of it.
    Ref<GameObject> giftRoot = b.box->GetGiftRoot();
    Release(world);
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(b.box->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(b.closed, 1);
    world.Step(1.f / 60.f);
    // The box itself is only switched off, so it is still found when inactive objects are
    // included.
    EXPECT_EQ(FindObjectOfType<GiftDistribution>(true), b.box);
    EXPECT_FALSE(giftRoot && giftRoot->GetScene()) << "the box object goes with the screen";
    Release(world);
    EXPECT_EQ(taken, 1);
}

// No claim button and no video here: the gift is handed over by itself, between 0.3 and 0.5 s
// after the box is shown.
TEST(GiftDistributionTest, DailyAndMiniGameBoxesOpenByThemselves) {
    for (GiftDistributionType type : {GiftDistributionType::DailyReward, GiftDistributionType::MiniGame}) {
        World world;
        Box b;
        b.Open(type, Tool("tool_daily"));
        EXPECT_FALSE(b.box->claim->GetGameObject()->IsActiveSelf());
        world.RunFor(0.3f);
        EXPECT_EQ(b.claimed, 0);
        world.RunFor(0.2f);
        EXPECT_EQ(b.claimed, 1) << static_cast<int>(type);
        EXPECT_EQ(b.ads->asked, 0);
    }
}

// Runs three kinds of item through both looks, six boxes in all, each in a new world. Index 0 is
// the tool, 1 the brush and 2 the model in the arrays below, so one loop can check that the given
// kind's widget and caption are on and the other two off.
TEST(GiftDistributionTest, TheBoxHandsOverTheGivenItemAndShowsOnlyItsKind) {
    for (bool improved : {true, false}) {
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (improved ? " drawn box" : " 3D box"));
            World world;
            Box b;
            // A static switch between the looks, so it has to be set before the box opens and is
            // put back to 1 after the loops.
            StoreButtonDataManager::improved_gift = improved ? 1 : 0;
            ScriptableItem* item = nullptr;
            if (kind == 0) item = Tool("tool_new");
            if (kind == 1) item = DataAsset::CreateInstance<BrushItem>();
            if (kind == 2) item = DataAsset::CreateInstance<ModelItem>();
            item->SetName(kind == 0 ? "tool_new" : kind == 1 ? "brush_new" : "model_new");
            const GameObject* widgets[] = {b.widget->GetGameObject(), b.box->brushItemWidget->GetGameObject(),
                                           b.box->modelItemWidget->GetGameObject()};
            const Ref<GameObject> captions[] = {b.box->toolText, b.box->brushText, b.box->itemText};
            const Ref<GameObject> titles[] = {b.box->toolTitle, b.box->brushTitle, b.box->modelItemTitle};
            const std::string id = item->GetShortName();
            // A priced item, so that only the box's purchase makes it owned.
            b.unlocks->allUnlocks = {{"main",
                                      {{id, UnlockManager::UnlockType::LockedUntilMet, false,
                                        UnlockManager::Pricing(Currency::Coin, 100)}}}};
            ASSERT_FALSE(b.unlocks->isPurchased(id));
            // A different size for each kind, so that a scale taken from the wrong field cannot
            // match.
            const Vec3 ends[] = {{1.5f, 1.5f, 1.5f}, {2.f, 2.f, 2.f}, {2.5f, 2.5f, 2.5f}};
            b.box->toolItemWidgetAnimScale = ends[0];
            b.box->brushItemWidgetAnimScale = ends[1];
            b.box->modelItemWidgetAnimScale = ends[2];
            b.Open(GiftDistributionType::MiniGame, item);
            EXPECT_FALSE(b.box->endOfDistribution->IsActiveSelf());
            EXPECT_FALSE(b.box->titleGroup->IsActiveSelf());
            // Waits for the opening itself, since its length may differ between looks, with a
            // limit of 600 frames, or 10 s, so a box that stays shut fails the test and does not
            // hang it.
            ASSERT_TRUE([&] {
                for (int i = 0; i < 600 && !b.box->IsGiftOpened(); ++i)
                    world.Step(1.f / 60.f);
                return b.box->IsGiftOpened();
            }());
            EXPECT_EQ(Record(id), UnlockManager::itemPurchasedSaveValue);
            EXPECT_TRUE(b.unlocks->isNewUnlock(id)) << "marked new for the shop";
            // Time for the widget's scale animation, which may still be running when the box
            // counts as open.
            world.RunFor(0.6f);
            EXPECT_EQ(widgets[kind]->GetTransform()->GetLocalScale(), ends[kind]);
            // The drawn box replaces the 3D one, which is shrunk away.
            ASSERT_NE(b.box->GetGiftRoot(), nullptr);
            EXPECT_EQ(b.box->GetGiftRoot()->GetTransform()->GetLocalScale(),
                      improved ? Vec3(0.f) : b.box->giftSpawnScale);
            // Each look leaves the other look's titles alone.
            const Ref<GameObject>* shown = improved ? captions : titles;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(widgets[k]->IsActiveSelf(), k == kind) << k;
                EXPECT_EQ(shown[k]->IsActiveSelf(), k == kind) << k;
            }
            EXPECT_TRUE((improved ? b.box->NewGiftRoot : b.box->titleGroup)->IsActiveSelf());
            EXPECT_EQ(b.box->endOfDistribution->IsActiveSelf(), !improved) << "the 3D box's tap hint";
            // The three widgets are different types, so each branch is cast to the shared base for
            // the conditional to have one type.
            ItemWidget* given = kind == 0   ? static_cast<ItemWidget*>(b.widget)
                                : kind == 1 ? static_cast<ItemWidget*>(b.box->brushItemWidget.Get())
                                            : static_cast<ItemWidget*>(b.box->modelItemWidget.Get());
            EXPECT_EQ(given->GetItem(), item);
        }
    }
    StoreButtonDataManager::improved_gift = 1;
}

// Failure ends in the same closed state without a tap: the closed callback fires, the claimed one
// does not, and the record still reads locked.
TEST(GiftDistributionTest, AFailedVideoClosesTheBoxAndHandsNothingOver) {
    World world;
    Box b;
    b.Open(GiftDistributionType::EndOfGame, Tool("tool_kept"));
    b.box->Claim();
    const std::string reason = "no fill";
    b.ads->failure(&reason);
    EXPECT_FALSE(b.box->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(b.closed, 1);
    EXPECT_EQ(b.claimed, 0);
    EXPECT_EQ(Record("tool_kept"), UnlockManager::itemLockedSaveValue);
}

}  // namespace

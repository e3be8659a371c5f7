// A colour of the strip answers for its lock: its badge says what opens it (a price, a level, or only a
// gift), a tap on a colour that stays locked shakes that badge instead of doing nothing, and the painting
// step reports at once any colour it lists that nothing can ever open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/items/BrushGroups.h"
#include "game/items/BrushItem.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "services/unlocks/LockWidget.h"
#include "services/unlocks/PricingWidget.h"
#include "steps/decorating/BrushItemWidget.h"
#include "steps/decorating/PaintingStep.h"
#include "tests/services/EconomyWorld.h"

namespace {

using economy_unit::Entry;

// Tests what a strip tile shows for a locked, priced or given item, how it answers a tap, and
// which listed items the painting step reports as impossible to open. The fixture registers three
// colour groups and builds tiles with a full lock badge. A test first creates an unlock manager
// from its entries, then gives a tile its item, and reads the badge parts that were switched on.
// The manager has to exist before SetItem, because the badge state is checked right after that
// call.
class LockedColour : public economy_unit::EconomyWorld {
protected:
    LockedColour() {
        engine::GameObject* g = engine::GameObject::Create("BrushGroups");
        // Inactive until the three groups are in the list, so the component wakes with its data
        // complete.
        g->SetActive(false);
        groups_ = g->AddComponent<BrushGroups>();
        for (const char* id : {"red", "blue", "green"}) {
            BrushItem* b = engine::DataAsset::CreateInstance<BrushItem>();
            b->SetName(std::string("brush_") + id);
            brushes_.push_back(b);
            // The group id differs from its brush's name, red against brush_red, which lets a test
            // tell whose id the lock took.
            groups_->groups.push_back({id, {1, 1, 1, 1}, false, {engine::Ref<BrushItem>(b)}, Glitter::None});
        }
        g->SetActive(true);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active = true) {
        engine::GameObject* c = engine::GameObject::Create(name, parent->GetTransform());
        c->SetActive(active);
        return c;
    }
    // A strip tile as the content makes it: a button, and a lock badge with its price, caption and label.
    template <class W = BrushItemWidget>
    W* Tile() {
        engine::GameObject* go = engine::GameObject::Create("Tile", Canvas()->GetTransform());
        // Held inactive until the button and the badge are assigned, so the widget does not wake
        // half wired.
        go->SetActive(false);
        go->AddComponent<engine::ui::RectTransform>();
        auto* button = go->AddComponent<engine::ui::Button>();
        auto* widget = go->AddComponent<W>();
        widget->button = button;
        engine::GameObject* lockGo = Child(go, "Lock");
        widget->lockWidget = Badge(lockGo);
        go->SetActive(true);
        return widget;
    }
    static LockWidget* Badge(engine::GameObject* lockGo) {
        auto* lock = lockGo->AddComponent<LockWidget>();
        // The badge parts start hidden, so one that is found active was switched on by the lock or
        // pricing code.
        lock->lockedUntilMet = Child(lockGo, "Locked", false);
        lock->timedLock = Child(lockGo, "Timed", false)->AddComponent<engine::ui::Text>();
        engine::GameObject* price = Child(lockGo, "Price", false);
        lock->pricing = price->AddComponent<PricingWidget>();
        lock->pricing->coinsGroup = Child(price, "Coins", false);
        lock->pricing->rewardedVideoGroup = Child(price, "Video", false);
        lock->pricing->free = Child(price, "Free", false);
        return lock;
    }
    // The shake shows as a change of scale; 1 is the badge at rest.
    static float LockScale(BrushItemWidget* w) { return w->lockWidget->GetTransform()->GetLocalScale().x; }

    BrushGroups* groups_ = nullptr;
    std::vector<BrushItem*> brushes_;  // red, blue, green
};

TEST_F(LockedColour, TheBadgeSaysWhatOpensTheColourAndATapOnALockShakesIt) {
    struct Case {
        const char* what;
        std::vector<UnlockManager::Unlock> entries;
        bool givenByTheLevel;
        bool locked, label, caption, coins;
    };
    // An entry with level -1 never opens by level, so its price of 30 stays hidden and the plain
    // label shows. Level 2 gives the caption instead. Level 0 with a price counts as not locked,
    // because the tap can pay for it. No row shows more than one of label, caption and coins.
    const Case cases[] = {
        {"no entry at all", {}, false, true, true, false, false},
        {"gift only", {Entry("red", -1, Currency::Coin, 30)}, false, true, true, false, false},
        {"opens at a level", {Entry("red", 2)}, false, true, false, true, false},
        {"sold for coins", {Entry("red", 0, Currency::Coin, 30)}, false, false, false, false, true},
        {"the level's own colour", {}, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiped before the manager is built, so nothing saved in one case can open the colour in
        // the next.
        engine::PlayerPrefs::DeleteAll();
        UnlockManager* m = Unlocks(c.entries);
        // Given before the tile gets its item, so the badge is already right when it is first set
        // up.
        if (c.givenByTheLevel) m->UnlockNow("red", false, false, true);
        BrushItemWidget* tile = Tile();
        tile->SetItem(brushes_[0]);
        ASSERT_NE(tile->group, nullptr);
        LockWidget* lock = tile->lockWidget.Get();
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->id, "red") << "the lock is the colour group's";
        EXPECT_EQ(tile->IsLocked(), c.locked);
        EXPECT_EQ(lock->lockedUntilMet->IsActiveSelf(), c.label);
        EXPECT_EQ(lock->IsTimedLockShowing(), c.caption);
        EXPECT_EQ(lock->IsPriceShowing(), c.coins);
        EXPECT_EQ(lock->pricing->coinsGroup->IsActiveSelf(), c.coins);

        EXPECT_TRUE(tile->button->IsInteractable()) << "a locked tile still takes the tap";
        tile->button->onClick.Invoke();
        // Three frames are enough for the shake to move the badge off its resting size, yet too
        // few for it to settle.
        Frames(3);
        if (c.locked)
            EXPECT_GT(std::abs(LockScale(tile) - 1.f), 0.01f) << "the tap on a lock went unanswered";
        else
            EXPECT_FLOAT_EQ(LockScale(tile), 1.f);
        Frames(60);
        EXPECT_FLOAT_EQ(LockScale(tile), 1.f) << "the shake settles";
        // The tile and the manager both go, so the next case starts with its own entries and a
        // single manager.
        engine::DestroyImmediate(tile->GetGameObject());
        engine::DestroyImmediate(m->GetGameObject());
    }
}

TEST_F(LockedColour, TheStepReportsOnceEachListedItemNothingCanOpen) {
    // Red and tool_sold can be bought and green is given below, which leaves blue and tool_stray
    // with no way to open.
    UnlockManager* m =
        Unlocks({Entry("red", 0, Currency::Coin, 30), Entry("tool_sold", 0, Currency::Coin, 60)});
    m->UnlockNow("green", false, false, true);  // given by the level
    ToolItem* sold = engine::DataAsset::CreateInstance<ToolItem>();
    sold->SetName("tool_sold");
    ToolItem* stray = engine::DataAsset::CreateInstance<ToolItem>();
    stray->SetName("tool_stray");
    // Capturing has to begin before the report runs, or its errors would be missed.
    engine::Log::Capture log;
    // The list ends with a null, which must be passed over without a report.
    PaintingStep::ReportUnopenable({brushes_[0], brushes_[1], brushes_[2], sold, stray, nullptr});
    // An exact count shows that the openable items and the null stayed silent, which the two text
    // checks alone would not.
    ASSERT_EQ(log.Count(engine::Log::Level::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "blue is locked"));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "tool_stray is locked"));
}

// A tool is sold by its own id: its tile shows the price before the tap that pays it.
TEST_F(LockedColour, AToolsTileShowsItsPriceOrItsLock) {
    struct Case {
        const char* what;
        std::vector<UnlockManager::Unlock> entries;
        bool label, coins;
    };
    // The entries use the tool's own name, as no colour group stands between a tool and its lock.
    // Level -1 hides the price here too.
    const Case cases[] = {
        {"sold for coins", {Entry("tool_dots", 0, Currency::Coin, 60)}, false, true},
        {"gift only", {Entry("tool_dots", -1, Currency::Coin, 60)}, true, false},
    };
    // One asset serves both cases; only the saved data, the manager and the tile are made anew.
    ToolItem* dots = engine::DataAsset::CreateInstance<ToolItem>();
    dots->SetName("tool_dots");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        UnlockManager* m = Unlocks(c.entries);
        // Uses the same tile layout as the colours, with the tool widget in place of the default
        // brush widget.
        ToolItemWidget* tile = Tile<ToolItemWidget>();
        tile->SetItem(dots);
        LockWidget* lock = tile->lockWidget.Get();
        EXPECT_EQ(lock->id, "tool_dots");
        EXPECT_EQ(lock->lockedUntilMet->IsActiveSelf(), c.label);
        EXPECT_EQ(lock->pricing->coinsGroup->IsActiveSelf(), c.coins);
        engine::DestroyImmediate(tile->GetGameObject());
        engine::DestroyImmediate(m->GetGameObject());
    }
}

}  // namespace

// The bar towards the next tool skin: each day of a three-day stretch fills one third more, from where the
// day before stopped, after a short pause; nothing shows once every skin has come or with skins off.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "meta/ToolSkinProgress.h"
#include "services/startup/switches/ABTest2_8_0.h"

namespace {

// Checks the bar in two layers: CalculateProgress and Shows as plain functions of the day, then
// StartProgress as a coroutine that moves only as the world is stepped. The static switch
// tool_skins_free decides whether anything shows, so the tests that turn it on leave it at 0
// again.
TEST(ToolSkinProgress, EachDayFillsTheNextThirdFromWhereTheDayBeforeStopped) {
    // The stretch repeats every three days. Day 4 gives (4 - 1) % 3 = 0 and starts again from
    // empty; day 21 gives (21 - 1) % 3 = 2 and runs from two thirds to full.
    struct Case {
        int day;
        float from, to;
    } cases[] = {
        {1, 0.f, 1.f / 3}, {2, 1.f / 3, 2.f / 3}, {3, 2.f / 3, 1.f}, {4, 0.f, 1.f / 3}, {21, 2.f / 3, 1.f}};
    for (const Case& c : cases) {
        // Minus one is never a valid fill, so an output left unwritten fails the check.
        float current = -1.f, target = -1.f;
        ToolSkinProgress::CalculateProgress(c.day, current, target);
        EXPECT_FLOAT_EQ(current, c.from) << c.day;
        EXPECT_FLOAT_EQ(target, c.to) << c.day;
    }
}

TEST(ToolSkinProgress, CountsOnlyWhileASkinIsStillToCome) {
    ABTest2_8_0::tool_skins_free = 1;
    EXPECT_TRUE(ToolSkinProgress::Shows(1));
    EXPECT_TRUE(ToolSkinProgress::Shows(21));
    EXPECT_FALSE(ToolSkinProgress::Shows(22)) << "the last skin came on day 22";
    ABTest2_8_0::tool_skins_free = 0;
    EXPECT_FALSE(ToolSkinProgress::Shows(1));
}

class ProgressBar : public ::testing::Test {
protected:
    ProgressBar() {
        holder_ = engine::GameObject::Create("Progress");
        // The holder stays inactive until the bar and the fill are assigned, so the component does
        // not come alive with empty references.
        holder_->SetActive(false);
        root_ = engine::GameObject::Create("Bar", holder_->GetTransform());
        fill_ = engine::GameObject::Create("Fill", root_->GetTransform())->AddComponent<engine::ui::Image>();
        bar_ = holder_->AddComponent<ToolSkinProgress>();
        bar_->mRoot = root_;
        bar_->mProgressImage = fill_;
        holder_->SetActive(true);
    }
    ~ProgressBar() override { ABTest2_8_0::tool_skins_free = 0; }
    engine::World world_;
    engine::GameObject *holder_ = nullptr, *root_ = nullptr;
    engine::ui::Image* fill_ = nullptr;
    ToolSkinProgress* bar_ = nullptr;
};

TEST_F(ProgressBar, WaitsASecondThenFillsTowardsTheDaysThird) {
    EXPECT_FALSE(root_->IsActiveSelf()) << "hidden until it runs";
    ABTest2_8_0::tool_skins_free = 1;
    // No menu around: the first level day.
    bar_->StartCoroutine(bar_->StartProgress());
    // Times add up across the runs: 0.9 s is still inside the pause, 1.2 s is shortly into the
    // fill, and by 2.2 s the fill has ended.
    world_.RunFor(0.9f);
    EXPECT_TRUE(root_->IsActiveSelf());
    EXPECT_FLOAT_EQ(fill_->GetFillAmount(), 0.f) << "it waits a second first";
    world_.RunFor(0.3f);
    EXPECT_GT(fill_->GetFillAmount(), 0.f);
    EXPECT_LT(fill_->GetFillAmount(), 1.f / 3);
    world_.RunFor(1.f);
    EXPECT_FLOAT_EQ(fill_->GetFillAmount(), 1.f / 3) << "it stops at the day's third";
}

TEST_F(ProgressBar, StaysHiddenWithSkinsOff) {
    bar_->StartCoroutine(bar_->StartProgress());
    // Two seconds outlast the pause, so a bar that was merely late would be caught here.
    world_.RunFor(2.f);
    EXPECT_FALSE(root_->IsActiveSelf());
    EXPECT_FLOAT_EQ(fill_->GetFillAmount(), 0.f);
}

}  // namespace

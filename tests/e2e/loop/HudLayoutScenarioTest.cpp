// The level HUD on the real content, for levels with the most steps: each step icon stands clear of the
// coin counter, above the progress bar, and on the screen; a VIP level's pill stays off the bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "tests/e2e/ContentScenario.h"
#include "ui/Step.h"
#include "ui/StepsWidget.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(engine::Transform* t) {
    auto* rt = t ? t->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return {0, 0, 0, 0};
    const auto k = rt->GetWorldCorners();
    return {std::min(k[0].x, k[2].x), std::min(k[0].y, k[2].y), std::max(k[0].x, k[2].x),
            std::max(k[0].y, k[2].y)};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

class HudLayout : public ContentScenario, public ::testing::WithParamInterface<const char*> {
protected:
    HudLayout() : ContentScenario("hud") { GameManager::StartLevelOverride = GetParam(); }
    ~HudLayout() override { GameManager::StartLevelOverride.clear(); }
};

TEST_P(HudLayout, StepIconsStandClearOfTheCoinCounterAndTheBar) {
    Game::Steps* steps = PlayFromStart();
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(GameManager::inst->GetLevelData()->GetName(), GetParam());
    UIManager* ui = UIManager::inst;
    StepsWidget* row = ui->stepsWidget.Get();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetNumSteps(), static_cast<int>(steps->steps.size()));
    ASSERT_GE(row->GetNumSteps(), 4);
    Frames(3);
    const Box coins = BoxOf(ui->CoinUI.Get());
    const Box bar = BoxOf(ui->stepProgression->GetTransform()->GetParent());
    ASSERT_GT(coins.x1 - coins.x0, 0.f);
    ASSERT_GT(bar.x1 - bar.x0, 0.f);
    const float w = Screen().x, h = Screen().y;
    for (int i = 0; i < row->GetNumSteps(); ++i) {
        const Box icon = BoxOf(row->GetIcon(i)->GetTransform());
        EXPECT_FALSE(Overlap(icon, coins)) << "icon " << i << " under the coin counter";
        EXPECT_FALSE(Overlap(icon, bar)) << "icon " << i << " on the progress bar";
        EXPECT_GT(icon.y0, bar.y1 - 1.f) << "icon " << i << " below the bar";
        EXPECT_GE(icon.x0, 0.f);
        EXPECT_LE(icon.x1, w);
        EXPECT_LE(icon.y1, h);
    }
    // A VIP customer's level shows its pill at the left, which must not cover the bar's end.
    engine::Transform* vip = ui->VIPUI.Get();
    ASSERT_NE(vip, nullptr);
    const bool vipShown = vip->GetGameObject()->IsActiveInHierarchy() && vip->GetLocalScale().x > 0.f;
    EXPECT_EQ(vipShown, GameManager::inst->GetLevelData()->vip);
    if (vipShown) {
        EXPECT_FALSE(Overlap(BoxOf(vip), bar)) << "the VIP pill on the progress bar";
        EXPECT_FALSE(Overlap(BoxOf(vip), BoxOf(row->GetIcon(0)->GetTransform())))
            << "the VIP pill on an icon";
    }
}

// The ice level and the dressing one have five steps; the dragon, a VIP customer's, four.
INSTANTIATE_TEST_SUITE_P(Levels, HudLayout, ::testing::Values("swan", "clown", "dragon"));

}  // namespace

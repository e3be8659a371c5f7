// The loop's screen pieces on their own: step icon states, rating bars, the VIP bonus draw.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "ui/EndOfGameScreen.h"
#include "ui/RatingWidget.h"
#include "ui/Step.h"
#include "ui/StepsWidget.h"

using namespace engine;

namespace {

// Builds a steps row the way the widget expects it: a root with the widget, a template icon under
// it, then InitWith for the wanted number of icons. It needs a live World, declared first in each
// test.
struct Row {
    StepsWidget* widget = nullptr;
    explicit Row(int icons) {
        GameObject* root = GameObject::Create("Steps");
        widget = root->AddComponent<StepsWidget>();
        GameObject* tmpl = GameObject::Create("Icon", root->GetTransform());
        widget->iconTemplate = tmpl->AddComponent<::Step>();
        // The template is hidden but stays a child of the root, so child counts come out one
        // higher than the number of steps.
        tmpl->SetActive(false);
        widget->InitWith(icons);
    }
};

TEST(StepsWidgetTest, IconsShowValidatedActiveAndComing) {
    World world;
    Row row(4);
    ASSERT_EQ(row.widget->GetNumSteps(), 4);
    using S = ::Step::State;
    struct Case {
        int active;
        S expected[4];
    };
    // An icon below activeStep is validated, the one equal to it is active and later ones are
    // still coming. With 2, icons 0 and 1 are validated, 2 is active and 3 is coming. 4 and 9 lie
    // past the last icon, so the whole row is validated.
    const Case cases[] = {
        {0, {S::Active, S::Coming, S::Coming, S::Coming}},
        {2, {S::Validated, S::Validated, S::Active, S::Coming}},
        {4, {S::Validated, S::Validated, S::Validated, S::Validated}},
        {9, {S::Validated, S::Validated, S::Validated, S::Validated}},
    };
    for (const Case& c : cases) {
        row.widget->activeStep = c.active;
        // One frame runs before the icons are read, so the widget can take up the new activeStep.
        world.Step(1.f / 60.f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.widget->GetIcon(i)->GetState(), c.expected[i])
                << "active " << c.active << " icon " << i;
    }
}

TEST(StepsWidgetTest, InitWithReplacesTheIconsAndClearForgetsThem) {
    World world;
    Row row(3);
    // A row of zero icons is valid, and it must stay empty while its neighbour is rebuilt.
    Row other(0);
    row.widget->InitWith(5);
    EXPECT_EQ(row.widget->GetNumSteps(), 5);
    // No frame has run since InitWith, so the three old icons must leave the hierarchy during the
    // call itself; if they lingered, the count would be nine.
    EXPECT_EQ(row.widget->GetTransform()->GetChildCount(), 6);  // template + five
    row.widget->Clear();
    EXPECT_EQ(row.widget->GetNumSteps(), 0);
    EXPECT_EQ(row.widget->GetTransform()->GetChildCount(), 1);
    EXPECT_EQ(other.widget->GetNumSteps(), 0);
    row.widget->Bounce(7);  // out of range: nothing
}

// Builds a rating bar with its fill image and full badge. The badge is not hidden here, so tests
// that expect it inactive rely on the widget to turn it off.
struct Bar {
    Game::RatingWidget* bar = nullptr;
    ui::Image* fill = nullptr;
    GameObject* full = nullptr;
    Bar() {
        GameObject* root = GameObject::Create("Bar");
        bar = root->AddComponent<Game::RatingWidget>();
        GameObject* f = GameObject::Create("Fill", root->GetTransform());
        fill = f->AddComponent<ui::Image>();
        full = GameObject::Create("Full", root->GetTransform());
        bar->filler = fill;
        bar->full = full;
    }
};

TEST(RatingWidgetTest, FillTimeFollowsSpeedAndAFullBarShowsItsBadge) {
    World world;
    struct Case {
        float rating;
        bool badge;
    };
    for (const Case c : {Case{1.f, true}, Case{0.99f, false}, Case{0.5f, false}}) {
        Bar b;
        b.bar->fillSpeed = 2.f;
        int fulls = 0;
        // OnFull is static and shared by all bars. The handler refers to the loop's own counter,
        // so it has to be removed before the iteration ends.
        auto token = Game::RatingWidget::OnFull.Add([&] { ++fulls; });
        const float t = b.bar->Fill(c.rating, false);
        // Fill returns its duration, rating divided by fillSpeed: a rating of 1 at speed 2 takes
        // 0.5 s, and 0.5 takes 0.25 s. The two seconds run next outlast every case.
        EXPECT_FLOAT_EQ(t, c.rating / 2.f);
        world.RunFor(2.f);
        Game::RatingWidget::OnFull.Remove(token);
        EXPECT_NEAR(b.fill->GetFillAmount(), c.rating, 1e-4f) << c.rating;
        EXPECT_EQ(b.full->IsActiveSelf(), c.badge) << c.rating;
        EXPECT_EQ(fulls, c.badge ? 1 : 0) << c.rating;
    }
}

TEST(RatingWidgetTest, AnInstantFillTakesNoTimeAndAResetEmptiesTheBar) {
    World world;
    Bar b;
    EXPECT_FLOAT_EQ(b.bar->Fill(0.8f, true), 0.f);
    world.RunFor(0.5f);
    EXPECT_NEAR(b.fill->GetFillAmount(), 0.8f, 1e-4f);
    b.bar->Reset();
    EXPECT_FLOAT_EQ(b.fill->GetFillAmount(), 0.f);
    EXPECT_FALSE(b.full->IsActiveSelf());
}

// Whether the full badge punches within the next second.
bool BadgePunches(World& world, const GameObject* full) {
    // Samples the scale for 60 frames and remembers any departure from exactly 1, because a punch
    // ends back at its resting scale and a single check at the end would miss it.
    bool punched = false;
    for (int i = 0; i < 60; ++i) {
        world.Step(1.f / 60.f);
        punched = punched || full->GetTransform()->GetLocalScale() != Vec3(1.f);
    }
    return punched;
}

TEST(RatingWidgetTest, AnInstantFillReplacesARunningOneAndShowsTheBadgeAtOnceWithoutItsPunch) {
    World world;
    int fulls = 0;
    auto token = Game::RatingWidget::OnFull.Add([&] { ++fulls; });
    {
        Bar b;
        b.bar->Fill(1.f, false);
        world.RunFor(0.4f);
        b.bar->Fill(0.5f, true);
        // Had the first fill survived, these two seconds would let it pull the bar away from 0.5
        // and towards the badge.
        world.RunFor(2.f);
        EXPECT_NEAR(b.fill->GetFillAmount(), 0.5f, 1e-4f) << "the older fill is over";
        EXPECT_FALSE(b.full->IsActiveSelf());
        EXPECT_EQ(fulls, 0);
    }
    Bar instant;
    instant.bar->Fill(1.f, true);
    // No frame runs after the instant fill, so both the badge and the OnFull call must come from
    // within Fill itself.
    EXPECT_TRUE(instant.full->IsActiveSelf());
    EXPECT_EQ(fulls, 1);
    EXPECT_FALSE(BadgePunches(world, instant.full));
    Bar animated;
    animated.bar->Fill(1.f, false);
    // Waits at most three seconds and stops on the first frame that shows the badge, so the check
    // below starts while the punch is still to be seen.
    for (int i = 0; i < 180 && !animated.full->IsActiveSelf(); ++i)
        world.Step(1.f / 60.f);
    ASSERT_TRUE(animated.full->IsActiveSelf());
    EXPECT_TRUE(BadgePunches(world, animated.full));
    Game::RatingWidget::OnFull.Remove(token);
}

TEST(EndOfGameScreenTest, TheVipBonusIsTheSameEveryTimeAndLeavesOtherDrawsAlone) {
    World world;
    GameObject* go = GameObject::Create("End");
    go->SetActive(false);
    auto* end = go->AddComponent<EndOfGameScreen>();
    Random::InitState(99);
    // The shared generator's state is compared around the call: the bonus may be drawn at random,
    // but it must not shift the sequence other code draws from.
    const auto before = Random::GetState();
    const int a = end->ComputeVipReward();
    EXPECT_TRUE(Random::GetState() == before);
    const int b = end->ComputeVipReward();
    EXPECT_EQ(a, b);
    EXPECT_GE(a, end->vipRewardMin);
    EXPECT_LE(a, end->vipRewardMax);
    // Equal bounds leave one possible value, which shows that both ends are inclusive and that the
    // range is read at each call.
    end->vipRewardMin = end->vipRewardMax = 73;
    EXPECT_EQ(end->ComputeVipReward(), 73);
}

TEST(EndOfGameScreenTest, NoRewardDueMeansAClaimPaysNothing) {
    World world;
    GameObject* go = GameObject::Create("End");
    go->SetActive(false);
    auto* end = go->AddComponent<EndOfGameScreen>();
    EXPECT_EQ(end->GetRewardValue(), 0);
    // With a reward of zero, the claim is neither marked as taken nor followed by the delayed load
    // of the next level.
    end->OnTapClaim(3, true);
    EXPECT_FALSE(end->IsClaimed());
    EXPECT_FALSE(end->IsInvoking("LoadNextLevelInvoke"));
}

}  // namespace

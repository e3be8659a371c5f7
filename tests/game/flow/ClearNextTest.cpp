/*
 * Drives ClearAndNextUI through a fake step: a test sets the step's progress, runs world frames,
 * then reads back which buttons show, how Next looks and where it stands. Rig gives Next a plain
 * transform and RectRig gives it a UI rectangle with anchors. Both build the panel switched off
 * and turn it on once its fields are filled. Each test makes its World before the rig, because the
 * rig's objects are created in it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/behaviours/SimpleUIAnimator.h"
#include "game/flow/ClearNext.h"
#include "game/flow/Step.h"

using namespace engine;

namespace {

class ProgressStep : public Game::Step {
public:
    float progress = 0.f;
    bool allows = true;
    int resets = 0;
    float GetProgression() override { return progress; }
    int GetScore() override { return 0; }
    bool AllowsToGoToNextStep() override { return allows; }
    // Fires the callback so that listeners hear of the reset, but leaves progress as it was. A
    // test that wants progress back at zero has to set it itself.
    void Reset() override {
        ++resets;
        CallResetCallback();
    }
    void MarkComplete() { complete = true; }
};

struct Rig {
    ProgressStep* step = nullptr;
    Game::ClearAndNextUI* ui = nullptr;
    GameObject* clear = nullptr;
    GameObject* next = nullptr;
    // With the default duration of 0 the move is over within the frame that starts it, so one
    // world step is enough to see Next at its target.
    Rig(float moveDuration = 0.f) {
        GameObject* s = GameObject::Create("Step");
        step = s->AddComponent<ProgressStep>();
        GameObject* panel = GameObject::Create("ClearNext", s->GetTransform());
        // Kept inactive until clear, next and the move settings are in place, so the component
        // first wakes up fully wired.
        panel->SetActive(false);
        clear = GameObject::Create("Clear", panel->GetTransform());
        next = GameObject::Create("Next", panel->GetTransform());
        // Home differs from the target (100, 200) on both axes, so a move and a return can't be
        // mistaken for each other.
        next->GetTransform()->SetLocalPosition(Vec3(10, 20, 0));
        ui = panel->AddComponent<Game::ClearAndNextUI>();
        ui->clear = clear;
        ui->next = next;
        ui->moveNextDuration = moveDuration;
        ui->moveNextAnchoredPosition = Vec2(100, 200);
        panel->SetActive(true);
    }
};

}  // namespace

TEST(ClearNextTest, ButtonsFollowTheStepsProgression) {
    World world;
    Rig rig;
    struct Case {
        float p;
        bool shown, completed;
    };
    // The cases share one rig and run in order. The last one, 0.8, completes the look and moves
    // Next, and the checks after the loop start from that state.
    for (Case c : {Case{0.f, false, false}, Case{0.1f, true, false}, Case{0.5f, true, false},
                   Case{0.8f, true, true}}) {
        rig.step->progress = c.p;
        world.Step(1.f / 60.f);
        EXPECT_EQ(rig.next->IsActiveSelf(), c.shown) << c.p;
        EXPECT_EQ(rig.clear->IsActiveSelf(), c.shown) << c.p;
        EXPECT_EQ(rig.ui->IsNextCompletedLook(), c.completed) << c.p;
    }
    EXPECT_TRUE(rig.ui->IsNextMoved());
    EXPECT_EQ(rig.next->GetTransform()->GetLocalPosition(), Vec3(100, 200, 0));
    // Dropping back below the threshold restores the look, not the position.
    rig.step->progress = 0.5f;
    world.Step(1.f / 60.f);
    EXPECT_FALSE(rig.ui->IsNextCompletedLook());
    EXPECT_TRUE(rig.ui->IsNextMoved());
    // Clear resets the step, which brings Next back home.
    rig.ui->ClearClicked();
    // No frame runs between the click and these checks, so the reset and the way home both have to
    // happen inside ClearClicked.
    EXPECT_EQ(rig.step->resets, 1);
    EXPECT_FALSE(rig.ui->IsNextMoved());
    EXPECT_EQ(rig.next->GetTransform()->GetLocalPosition(), Vec3(10, 20, 0));
    // A completed step hides both.
    rig.step->MarkComplete();
    // Progress is still 0.5, which showed both buttons in the loop above, so only the completion
    // can hide them now.
    world.Step(1.f / 60.f);
    EXPECT_FALSE(rig.next->IsActiveSelf());
    EXPECT_FALSE(rig.clear->IsActiveSelf());
}

TEST(ClearNextTest, NextTakesItsCompletedColourFromTheThreshold) {
    World world;
    Rig rig;
    auto* img = rig.next->AddComponent<ui::Image>();
    img->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
    rig.ui->nextImage = img;
    // The rig's own UI is switched off so that ui2 alone drives the shared Next and its image.
    // Next sits under that panel and goes inactive with it, which does no harm here because only
    // the colour is read.
    rig.ui->GetGameObject()->SetActive(false);
    GameObject* fresh = GameObject::Create("Fresh", rig.step->GetTransform());
    fresh->SetActive(false);
    auto* ui2 = fresh->AddComponent<Game::ClearAndNextUI>();
    ui2->next = rig.next;
    ui2->nextImage = img;
    ui2->moveNextDuration = 0.f;
    fresh->SetActive(true);
    rig.step->progress = 0.85f;
    world.Step(1.f / 60.f);
    // Green is the component's own completed colour, as the test never sets one. Falling back to
    // 0.4 must then return the grey the image had before ui2 woke up.
    EXPECT_EQ(img->GetColor(), Color(0, 1, 0, 1));
    rig.step->progress = 0.4f;
    world.Step(1.f / 60.f);
    EXPECT_EQ(img->GetColor(), Color(0.2f, 0.2f, 0.2f, 1));
}

TEST(ClearNextTest, StepThatRefusesTheMoveShowsOnlyClear) {
    World world;
    Rig rig;
    rig.step->allows = false;
    // Well past the threshold, so Next would show if the step allowed the move.
    rig.step->progress = 0.9f;
    world.Step(1.f / 60.f);
    EXPECT_TRUE(rig.clear->IsActiveSelf());
    EXPECT_FALSE(rig.next->IsActiveSelf());
}

TEST(ClearNextTest, RemoteOverrideMovesTheThreshold) {
    World world;
    Rig rig;
    Game::ClearAndNextUI::MinAnimateNextProgressionOverride = 0.6f;
    rig.step->progress = 0.65f;
    world.Step(1.f / 60.f);
    // The override is static and would reach later tests in the same process, so it goes back to 0
    // as soon as the frame has used it.
    Game::ClearAndNextUI::MinAnimateNextProgressionOverride = 0.f;
    EXPECT_TRUE(rig.ui->IsNextCompletedLook());
    EXPECT_TRUE(rig.ui->IsNextMoved());
}

TEST(ClearNextTest, OnlyShowNextSlidesEvenWithoutMoveNextAndHidesClear) {
    World world;
    Rig rig(0.5f);
    // OnlyShowNext has to slide Next even with this flag off.
    rig.ui->moveNext = false;
    int moved = 0;
    auto token = Game::ClearAndNextUI::OnMovedNext.Add([&] { ++moved; });
    rig.ui->OnlyShowNext();
    EXPECT_TRUE(rig.next->IsActiveSelf());
    // Clear is put away by a zero scale, not by SetActive, so the checks on it here look at the
    // scale.
    EXPECT_EQ(rig.clear->GetTransform()->GetLocalScale(), Vec3(0.f));
    // The slide lasts 0.5 s: after 0.3 s it is still under way, and after 0.3 + 0.4 = 0.7 s it is
    // over and the event has fired once.
    world.RunFor(0.3f);
    EXPECT_EQ(moved, 0);  // still sliding
    world.RunFor(0.4f);
    EXPECT_EQ(moved, 1);
    EXPECT_TRUE(rig.ui->IsNextMoved());
    // The event is static and the handler holds a reference to the local counter, so it must be
    // removed before the test returns.
    Game::ClearAndNextUI::OnMovedNext.Remove(token);
    // Clear stays away while the step is on, and a reset brings it back.
    rig.step->progress = 0.9f;
    world.Step(1.f / 60.f);
    EXPECT_EQ(rig.clear->GetTransform()->GetLocalScale(), Vec3(0.f));
    rig.ui->ClearClicked();
    EXPECT_EQ(rig.clear->GetTransform()->GetLocalScale(), Vec3(1.f));
}

namespace {
// Next as a UI rectangle in a 1000 x 2000 panel, anchored at the bottom right.
struct RectRig {
    ProgressStep* step = nullptr;
    Game::ClearAndNextUI* ui = nullptr;
    GameObject* next = nullptr;
    ui::RectTransform* nextRect = nullptr;
    Animation* pulse = nullptr;
    SimpleUIAnimator* appear = nullptr;
    explicit RectRig(bool withAppear) {
        GameObject* s = GameObject::Create("Step");
        step = s->AddComponent<ProgressStep>();
        GameObject* panel = GameObject::Create("ClearNext", s->GetTransform());
        panel->SetActive(false);
        // The size matters: the anchor sums in the slide test are worked out from 1000 x 2000.
        panel->AddComponent<ui::RectTransform>()->SetSizeDelta(Vec2(1000, 2000));
        next = GameObject::Create("Next", panel->GetTransform());
        nextRect = next->AddComponent<ui::RectTransform>();
        nextRect->SetAnchorMin(Vec2(1, 0));
        nextRect->SetAnchorMax(Vec2(1, 0));
        nextRect->SetSizeDelta(Vec2(200, 100));
        nextRect->SetAnchoredPosition(Vec2(-60, 160));
        if (withAppear) appear = next->AddComponent<SimpleUIAnimator>();
        auto* image = next->AddComponent<ui::Image>();
        GameObject* glow = GameObject::Create("Glow", next->GetTransform());
        // The glow object starts inactive, so tests ask the animation for its enabled flag.
        glow->SetActive(false);
        pulse = glow->AddComponent<Animation>();
        ui = panel->AddComponent<Game::ClearAndNextUI>();
        ui->clear = GameObject::Create("Clear", panel->GetTransform());
        ui->next = next;
        ui->nextImage = image;
        ui->moveNextAnchorMin = Vec2(0.5f, 0.5f);
        ui->moveNextAnchorMax = Vec2(0.5f, 0.5f);
        ui->moveNextAnchoredPosition = Vec2(0, -300);
        panel->SetActive(true);
    }
};
}  // namespace

TEST(ClearNextTest, SlideSwitchesNextsAnchorsWithoutAJumpAndAResetRestoresThem) {
    World world;
    RectRig rig(false);
    rig.ui->moveNextDuration = 0.5f;
    rig.ui->moveNextEase = Ease::Linear;
    world.Step(1.f / 60.f);
    // Writes the rectangle's layout into the transform, so that the position read next is up to
    // date.
    rig.nextRect->ApplyToTransform();
    const Vec3 before = rig.next->GetTransform()->GetPosition();
    rig.step->progress = 0.9f;
    world.Step(1.f / 60.f);
    // The anchors changed, the place on screen did not.
    EXPECT_EQ(rig.nextRect->GetAnchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rig.nextRect->GetAnchorMax(), Vec2(0.5f, 0.5f));
    // The whole slide is about 697 units, from (440, -840) to (0, -300). A linear 0.5 s slide
    // covers about 23 of them per frame, so a tolerance of 2 also demands that the frame which
    // starts the slide doesn't advance it yet.
    EXPECT_NEAR(glm::length(rig.next->GetTransform()->GetPosition() - before), 0.f, 2.f);
    // The same spot measured from the centre: 500 - 60 across, 1000 - 160 down.
    EXPECT_NEAR(glm::length(rig.nextRect->GetAnchoredPosition() - Vec2(440, -840)), 0.f, 2.f);
    world.RunFor(0.6f);
    EXPECT_TRUE(rig.ui->IsNextMoved());
    EXPECT_NEAR(glm::length(rig.nextRect->GetAnchoredPosition() - Vec2(0, -300)), 0.f, 1e-3f);

    rig.step->progress = 0.f;  // what the step's own reset does
    rig.ui->ClearClicked();
    EXPECT_EQ(rig.nextRect->GetAnchorMin(), Vec2(1, 0));
    EXPECT_EQ(rig.nextRect->GetAnchorMax(), Vec2(1, 0));
    EXPECT_NEAR(glm::length(rig.nextRect->GetAnchoredPosition() - Vec2(-60, 160)), 0.f, 1e-3f);
}

TEST(ClearNextTest, TheAnimationUnderNextsImagePlaysOnlyOnceNearlyDone) {
    World world;
    RectRig rig(false);
    struct Case {
        float p;
        bool playing;
    };
    // The order counts: going from 0.85 down to 0.5 shows that the animation is switched off
    // again, not just started late.
    for (Case c : {Case{0.2f, false}, Case{0.85f, true}, Case{0.5f, false}}) {
        rig.step->progress = c.p;
        world.Step(1.f / 60.f);
        EXPECT_EQ(rig.pulse->IsEnabled(), c.playing) << c.p;
    }
}

TEST(ClearNextTest, NextsHomeIsTheEndOfItsAppearSlideWhichTheMoveStops) {
    World world;
    RectRig rig(true);
    rig.ui->moveNextDuration = 0.f;
    // The threshold is passed on the very first frame, when the appear slide has hardly begun.
    // Taking home from where Next stands at that moment would fail the last check, which expects
    // the slide's end, (-60, 160).
    rig.step->progress = 0.9f;
    world.Step(1.f / 60.f);
    EXPECT_FALSE(rig.appear->IsEnabled());
    EXPECT_TRUE(rig.ui->IsNextMoved());
    rig.step->progress = 0.f;
    rig.ui->ClearClicked();
    EXPECT_NEAR(glm::length(rig.nextRect->GetAnchoredPosition() - Vec2(-60, 160)), 0.f, 1e-3f);
}

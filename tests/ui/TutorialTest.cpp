// The in-step hint: when it fades in, what dismisses it and what does not.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/input/GameUIUtils.h"
#include "ui/Tutorial.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
// The left strip of the screen stands for the HUD.
const Vec2 kOverUI{50, 500};
const Vec2 kOverScene{500, 500};

// A hint in a world of its own, stepped by hand at 60 frames a second. A waiting hint is neither
// Shown nor Gone, which is why the two are checked separately.
struct Hint {
    World world;
    GameObject* root = nullptr;
    Game::Tutorial* tutorial = nullptr;
    ui::CanvasGroup* group = nullptr;

    explicit Hint(float delay = 1.f, bool fingerDown = false) {
        // The hook is static and decides what counts as HUD: x below 100, so kOverUI at 50 hits it
        // and kOverScene at 500 does not.
        GameUIUtils::hitTest = [](Vec2 p) { return p.x < 100.f; };
        // Pressed before the component exists, so the hint wakes to a finger already down.
        if (fingerDown) Down(kOverScene);
        root = GameObject::Create("Hint");
        // Kept inactive while the delay and group are filled in, so the component is first enabled
        // with both in place.
        root->SetActive(false);
        tutorial = root->AddComponent<Game::Tutorial>();
        tutorial->delay = delay;
        GameObject* g = GameObject::Create("Group", root->GetTransform());
        group = g->AddComponent<ui::CanvasGroup>();
        tutorial->group = group;
        root->SetActive(true);
    }
    // Static state outlives the world, so the hook is cleared for whatever test runs next.
    ~Hint() { GameUIUtils::hitTest = nullptr; }

    void Run(float seconds) {
        // The small margin absorbs rounding in the summed float, so 0.5 s gives 30 steps and not a
        // stray 31st.
        for (float t = 0.f; t < seconds - 1e-4f; t += kDt)
            world.Step(kDt);
    }
    void Down(Vec2 p) {
        world.GetInputFeed().PointerDown(p);
        // A step after each change gives press and release a frame of their own.
        world.Step(kDt);
    }
    void Up(Vec2 p) {
        world.GetInputFeed().PointerUp(p);
        world.Step(kDt);
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    bool Shown() const { return root->IsActiveInHierarchy() && group->GetGameObject()->IsActiveSelf(); }
    bool Gone() const { return !root->IsActiveSelf(); }
};

TEST(TutorialTest, FadesInAfterTheDelayOverTheFadeDuration) {
    Hint h;
    h.Run(0.9f);
    EXPECT_FALSE(h.Shown());
    EXPECT_FLOAT_EQ(h.group->GetAlpha(), 0.f);
    h.Run(0.35f);  // a quarter second into the half-second fade
    ASSERT_TRUE(h.Shown());
    EXPECT_GT(h.group->GetAlpha(), 0.3f);
    EXPECT_LT(h.group->GetAlpha(), 0.7f);
    h.Run(0.4f);
    EXPECT_FLOAT_EQ(h.group->GetAlpha(), 1.f);
}

TEST(TutorialTest, TheDelayIsTheComponentsOwn) {
    Hint h(3.f);
    h.Run(2.8f);
    EXPECT_FALSE(h.Shown());
    h.Run(0.5f);
    EXPECT_TRUE(h.Shown());
}

TEST(TutorialTest, TouchesOnTheSceneDismissAndTouchesOnTheHudDoNot) {
    struct Case {
        const char* name;
        float before;  // seconds before the touch: in the delay or after the fade-in
        Vec2 where;
        bool gone;
    };
    const Case cases[] = {
        {"tap on the scene while waiting", 0.5f, kOverScene, true},
        {"tap on the hud while waiting", 0.5f, kOverUI, false},
        {"tap on the scene once shown", 2.f, kOverScene, true},
        {"tap on the hud once shown", 2.f, kOverUI, false},
    };
    for (const Case& c : cases) {
        Hint h;
        h.Run(c.before);
        h.Tap(c.where);
        // Long enough for a hint that was still waiting to fade in: 0.5 + 2 s against 1.5 s.
        h.Run(2.f);
        EXPECT_EQ(h.Gone(), c.gone) << c.name;
        EXPECT_EQ(h.Shown(), !c.gone) << c.name;
    }
}

TEST(TutorialTest, APressAlreadyDownIsWaitedOutBeforeTheDelayStarts) {
    Hint h(1.f, true);
    h.Run(2.f);
    EXPECT_FALSE(h.Shown()) << "the finger is still down";
    h.Up(kOverScene);  // the release of that press does not dismiss
    h.Run(0.8f);
    EXPECT_FALSE(h.Gone());
    EXPECT_FALSE(h.Shown());
    // 0.8 s after the release is short of the one-second delay and 1.3 s is past it; counted from
    // the start, both would be past.
    h.Run(0.5f);
    EXPECT_TRUE(h.Shown());
}

TEST(TutorialTest, WithoutWaitingForTheReleaseTheHeldPressDismissesOnceShown) {
    Hint h(1.f, true);
    h.tutorial->waitForInitialRelease = false;
    // The constructor already enabled the hint with the default setting, so it is switched off and
    // on to start again with the new one.
    h.root->SetActive(false);
    h.root->SetActive(true);
    h.Run(1.5f);
    EXPECT_TRUE(h.Gone());
}

TEST(TutorialTest, ReEnablingStartsTheHintAgain) {
    Hint h;
    h.Run(2.f);
    h.Tap(kOverScene);
    ASSERT_TRUE(h.Gone());
    h.root->SetActive(true);
    h.Run(0.5f);
    EXPECT_FALSE(h.Shown());
    h.Run(1.2f);
    EXPECT_TRUE(h.Shown());
}

}  // namespace

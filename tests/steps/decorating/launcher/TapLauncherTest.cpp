// The hold-to-fire launcher: shots while a finger is down, the gauge that counts them down, and what an
// empty or template-less launcher does.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "steps/decorating/TapLauncher.h"

using engine::Vec3;

namespace {

// Drives the launcher frame by frame with a simulated finger and reads the outcome from the scene:
// launched balls are counted as children of one parent, and the gauge is read from its height. The
// world must be created before the rig, whose objects live in it. The launcher stays inactive
// until its fields are set, since activation is when it starts.
struct Rig {
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    engine::GameObject* gauge = engine::GameObject::Create("Gauge");
    engine::GameObject* parent = engine::GameObject::Create("Launched");
    TapLauncher* launcher = nullptr;
    Rig(int ammos, bool withTemplate) {
        engine::GameObject* go = engine::GameObject::Create("Launcher");
        go->SetActive(false);
        launcher = go->AddComponent<TapLauncher>();
        launcher->ammos = ammos;
        launcher->waitBetweenLaunches = 2;
        if (withTemplate) launcher->toLaunch = ball;
        launcher->launchedParent = parent->GetTransform();
        launcher->lauchLeftFiller = gauge;
        // Empty is height 0 and full is height 1, so the gauge's y value is the share of shots
        // left.
        launcher->launchLeftEmptyPosition = Vec3(0, 0, 0);
        launcher->launchLeftFullPosition = Vec3(0, 1, 0);
        go->SetActive(true);
    }
    int Launched() const { return parent->GetTransform()->GetChildCount(); }
    float Gauge() const { return gauge->GetTransform()->GetLocalPosition().y; }
};

}  // namespace

TEST(TapLauncherTest, HoldingFiresEveryFewFramesAndTheGaugeEmptiesWithTheShots) {
    engine::World world;
    Rig rig(4, true);
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(rig.Gauge(), 1.f) << "full at the start";
    world.RunFrames(5);
    EXPECT_EQ(rig.Launched(), 0) << "nothing without a finger";
    world.GetInputFeed().PointerDown(engine::Vec2(100, 100));
    // With a wait of 2, shots fall in the first and third frames. Two of four remain, so the gauge
    // stands at 0.5.
    world.RunFrames(3);
    EXPECT_EQ(rig.Launched(), 2) << "one shot every second frame";
    EXPECT_FLOAT_EQ(rig.Gauge(), 0.5f);
    world.RunFrames(20);
    EXPECT_EQ(rig.Launched(), 4) << "stops when empty";
    EXPECT_EQ(rig.launcher->GetNumLaunchesLeft(), 0);
    EXPECT_FLOAT_EQ(rig.Gauge(), 0.f);
}

TEST(TapLauncherTest, AnEmptyOrTemplateLessLauncherSpendsNothing) {
    struct Case {
        int ammos;
        bool withTemplate;
        int left;
    };
    // Either lack stops the firing: no shots at all, or no template, in which case the three shots
    // must remain unspent.
    const Case cases[] = {{0, true, 0}, {3, false, 3}};
    for (const Case& c : cases) {
        engine::World world;
        Rig rig(c.ammos, c.withTemplate);
        // With 0 shots in total, the share left would be 0 / 0, so the gauge starts from an
        // ordinary height that can be checked afterwards.
        rig.gauge->GetTransform()->SetLocalPosition(Vec3(0, 0.3f, 0));
        world.GetInputFeed().PointerDown(engine::Vec2(100, 100));
        world.RunFrames(10);
        EXPECT_EQ(rig.Launched(), 0) << c.ammos;
        EXPECT_EQ(rig.launcher->GetNumLaunchesLeft(), c.left) << c.ammos;
        // No shots to count: the gauge keeps a real position, not a division by zero.
        EXPECT_FALSE(std::isnan(rig.Gauge())) << c.ammos;
    }
}

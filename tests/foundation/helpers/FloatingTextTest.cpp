/*
 * Exercises floating texts from request to disappearance. FloatingText keeps one pool of copied
 * template objects per style in the list; InitializeScriptableText picks a free copy from the pool
 * of the given index and hands it the style and the words, and FloatingTextComponent then animates
 * it frame by frame until its time is up or its point falls behind the camera. An ended text
 * switches its object off, which is also what makes it free for reuse. The tests read the pools
 * directly and move time on by stepping the world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/helpers/FloatingTextComponent.h"
#include "foundation/helpers/ScriptableText.h"
#include "foundation/helpers/ScriptableTextTypeList.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Builds a world with two styles and one manager. Style 0 is tied to a point in the world and
// style 1 to a place on the screen, and the same numbers index objectPool.
class FloatingTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed size makes the expected screen positions plain arithmetic.
        engine::Screen::SetSize(1000, 2000);
        templ = GameObject::Create("FloatingTextTemplate");
        templ->AddComponent<engine::ui::RectTransform>();
        templ->AddComponent<FloatingTextComponent>();
        GameObject* label = GameObject::Create("Text", templ->GetTransform());
        label->AddComponent<engine::ui::RectTransform>();
        label->AddComponent<engine::ui::Text>();
        label->AddComponent<engine::ui::Outline>();
        GameObject* icon = GameObject::Create("Icon", templ->GetTransform());
        icon->AddComponent<engine::ui::RectTransform>();
        icon->AddComponent<engine::ui::Image>();
        // The template is switched off so that it stays out of play; the pools hold copies of it.
        templ->SetActive(false);

        list = engine::DataAsset::CreateInstance<ScriptableTextTypeList>();
        ScriptableText world;
        world.textTypeName = "Reward";
        ScriptableText screen;
        screen.textTypeName = "Notice";
        screen.onScreen = true;
        screen.xAxis = 0.5f;
        screen.yAxis = 0.25f;
        // Not zero on purpose: the on-screen test shows that this offset is left out of the start
        // position.
        screen.offset = {30, 30};
        list->scriptableText = {world, screen};

        GameObject* host = GameObject::Create("FloatingText");
        // Inactive while its fields are set. Otherwise the manager would wake as soon as it was
        // added, before it had a template or a style list.
        host->SetActive(false);
        manager = host->AddComponent<FloatingText>();
        // One object per pool, so a second text at the same time already forces a pool to grow.
        manager->poolSize = 1;
        manager->objectToPool = templ;
        manager->textTypeList = list;
        host->SetActive(true);
        world_.Step(0.02f);  // Start builds the pools
    }

    engine::World world_;
    GameObject* templ = nullptr;
    ScriptableTextTypeList* list = nullptr;
    FloatingText* manager = nullptr;
};

}  // namespace

TEST_F(FloatingTextTest, PoolsPerStyleGrowOnDemand) {
    ASSERT_EQ(manager->objectPool.size(), 2u);
    // The holder's name is the style's name followed by "Parent".
    EXPECT_EQ(manager->objectPool[0].poolHolder->GetGameObject()->GetName(), "RewardParent");
    EXPECT_EQ(manager->objectPool[0].gameObject.size(), 1u);
    EXPECT_FALSE(manager->isShowingAnything());
    manager->InitializeScriptableText(1, Vec3(0.f), "+5");
    // The one pooled object is still showing "+5", so a second one is added.
    manager->InitializeScriptableText(1, Vec3(0.f), "+6");
    EXPECT_EQ(manager->objectPool[1].gameObject.size(), 2u);
    EXPECT_TRUE(manager->isShowingAnything());
    manager->DisableAll();
    EXPECT_FALSE(manager->isShowingAnything());
    manager->InitializeScriptableText(1, Vec3(0.f), "+7");
    EXPECT_EQ(manager->objectPool[1].gameObject.size(), 2u);  // reused
    EXPECT_EQ(FloatingText::instance.Get(), manager);
}

// The style gives its place as fractions of the screen, so the point (7, 7, 7) plays no part: x is
// 0.5 * 1000 and y is 0.25 * 2000, both 500.
TEST_F(FloatingTextTest, OnScreenStyleIgnoresThePositionAndEnds) {
    manager->InitializeScriptableText(1, Vec3(7, 7, 7), "Not enough coins!");
    FloatingTextComponent* c = manager->objectPool[1].component[0].Get();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->startPosition.x, 500.f);
    EXPECT_FLOAT_EQ(c->startPosition.y, 500.f);
    EXPECT_FLOAT_EQ(c->animDuration, 1.f);
    EXPECT_EQ(c->text->GetText(), "Not enough coins!");
    world_.Step(0.1f);
    EXPECT_TRUE(c->GetGameObject()->IsActiveSelf());
    // Brings the total to 1.3 s, past the duration of 1 s.
    world_.RunFor(1.2f, 0.1f);
    EXPECT_FALSE(c->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(manager->isShowingAnything());
}

// The duration is the later end of the two movement curves, here 1.2 from y against 0.6 from x.
// The font size curve runs to 3 and does not prolong it.
TEST_F(FloatingTextTest, DurationIsTheLaterCurveEnd) {
    list->scriptableText[1].animCurveX = engine::AnimationCurve::Linear(0, 0, 0.6f, 1);
    list->scriptableText[1].animCurveY = engine::AnimationCurve::Linear(0, 0, 1.2f, 1);
    list->scriptableText[1].fontSizeAnimation = engine::AnimationCurve::Linear(0, 0, 3.f, 1);
    manager->InitializeScriptableText(1, Vec3(0.f), "x");
    EXPECT_FLOAT_EQ(manager->objectPool[1].component[0]->animDuration, 1.2f);
    // Style changes reach the next text that is started, with no need to rebuild the pools.
    list->scriptableText[1].animCurveX = engine::AnimationCurve();
    list->scriptableText[1].animCurveY = engine::AnimationCurve();
    manager->InitializeScriptableText(1, Vec3(0.f), "y");  // curves without keys: no crash, ends at once
    world_.Step(0.02f);
}

// Two styles exist, so 5 and -1 are both outside the list, one at each end. Neither may start a
// text.
TEST_F(FloatingTextTest, UnknownStyleIsReported) {
    manager->InitializeScriptableText(5, Vec3(0.f), "x");
    manager->InitializeScriptableText(-1, Vec3(0.f), "x");
    EXPECT_FALSE(manager->isShowingAnything());
}

namespace {
// One expected state of the label at a moment in its animation.
struct Sample {
    float at;      // seconds since the text appeared
    int fontSize;  // 20 growing by 10 at curve value 1
    float travel;  // local x of the label, 100 at curve value 1
};
}  // namespace

TEST_F(FloatingTextTest, GrowthAndTravelAreClampedAndRunOnRealTimeWhilePaused) {
    ScriptableText& style = list->scriptableText[1];
    // Runs from -1 to 3 over 1 s: outside 0..1 at both ends.
    style.fontSizeAnimation = engine::AnimationCurve::Linear(0, -1, 1, 3);
    // At time t the curve gives -1 + 4t, which is held to 0..1 before use. At 0.125 that is -0.5,
    // taken as 0; at 0.375 it is 0.5, so size 25 and travel 50; at 0.75 it is 2, taken as 1.
    style.animCurveX = engine::AnimationCurve::Linear(0, -1, 1, 3);
    style.animationDirection = {100, 0};
    style.fontSize = 20;
    style.increaseAmount = 10;
    // Stops the game's clock. The samples can still be met because the text runs on unscaled time.
    engine::Time::SetTimeScale(0.f);
    manager->InitializeScriptableText(1, Vec3(0.f), "Perfect!");
    FloatingTextComponent* c = manager->objectPool[1].component[0].Get();
    ASSERT_NE(c, nullptr);
    const Sample samples[] = {{0.125f, 20, 0.f}, {0.375f, 25, 50.f}, {0.75f, 30, 100.f}};
    float now = 0.f;
    for (const Sample& s : samples) {
        // The small margin keeps a rounding error in the summed time from adding a step too many.
        while (now < s.at - 1e-4f) {
            world_.Step(0.125f);
            now += 0.125f;
        }
        EXPECT_EQ(c->text->GetFontSize(), s.fontSize) << "at " << s.at;
        EXPECT_NEAR(c->text->GetTransform()->GetLocalPosition().x, s.travel, 1e-3f) << "at " << s.at;
    }
    // Together with the samples this makes 1.25 s, past the curves' end at 1 s.
    world_.RunFor(0.5f, 0.125f);
    EXPECT_FALSE(c->GetGameObject()->IsActiveSelf());  // ended although the game's clock stood still
    // The time scale is global, so it is set back for the tests that follow.
    engine::Time::SetTimeScale(1.f);
}

// A world text has to be placed again each frame, since its screen position depends on where the
// camera is at that moment.
TEST_F(FloatingTextTest, WorldTextFollowsItsPointAndHidesBehindTheCamera) {
    GameObject* camGo = GameObject::Create("Cam");
    camGo->SetTag("MainCamera");
    engine::Camera* cam = camGo->AddComponent<engine::Camera>();
    // Five units ahead and one to the side, so the point is in view but off the camera's axis.
    const Vec3 point = camGo->GetTransform()->Forward() * 5.f + Vec3(1, 0, 0);
    // The style lifts its texts off the point they are about.
    list->scriptableText[0].offset = {0.5f, 0.25f};
    const Vec3 shown = point + Vec3(0.5f, 0.25f, 0);
    manager->InitializeScriptableText(0, point, "+5");
    FloatingTextComponent* c = manager->objectPool[0].component[0].Get();
    ASSERT_NE(c, nullptr);
    world_.Step(0.02f);
    // Worked out from the camera's present place, with the style's offset already added to the
    // point.
    Vec3 expected = cam->WorldToScreenPoint(shown);
    EXPECT_NEAR(c->GetTransform()->GetPosition().x, expected.x, 1e-2f);
    EXPECT_NEAR(c->GetTransform()->GetPosition().y, expected.y, 1e-2f);

    // The camera moves: the text stays over the same world point.
    camGo->GetTransform()->SetPosition(Vec3(0, 1, 0));
    world_.Step(0.02f);
    // Has to be worked out anew: a text that was placed once and left there would now miss it.
    expected = cam->WorldToScreenPoint(shown);
    EXPECT_NEAR(c->GetTransform()->GetPosition().x, expected.x, 1e-2f);
    EXPECT_NEAR(c->GetTransform()->GetPosition().y, expected.y, 1e-2f);
    EXPECT_TRUE(c->GetGameObject()->IsActiveSelf());

    // Past the point: behind the camera, so it goes and frees its object.
    camGo->GetTransform()->SetPosition(point + camGo->GetTransform()->Forward() * 2.f);
    // The camera stands two units past the point and still looks the same way, so the point is
    // behind it and the text ends early.
    world_.Step(0.02f);
    EXPECT_FALSE(c->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(manager->isShowingAnything());
}

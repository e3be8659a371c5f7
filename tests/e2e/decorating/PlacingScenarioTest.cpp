// The robot level played headless on the real content: molded, painted, then dressed. Accessories are
// pulled out of the strip and dragged onto their sockets, or tapped and then dragged from where they
// appear; the step's progression, the temporary unlocks, the rating and a screenshot are checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/io/Image.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/items/LinkWithItem.h"
#include "game/stage/SnapReceiver.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/PlacingStep.h"
#include "tests/e2e/decorating/DecoratingScenario.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

const std::vector<std::string> kRobotItems = {"robot_eye_round",          "robot_eye_square", "antenna_ball",
                                              "antenna_spring",           "bolt_hex",         "bolt_round",
                                              "robot_eye_level_robotglow"};

class PlacingScenario : public DecoratingScenario {
protected:
    PlacingScenario() : DecoratingScenario("placing", "robot") {}
};

TEST_F(PlacingScenario, DressTheRobotByDraggingAccessoriesFromTheStripOntoTheirSockets) {
    Game::Steps* steps = WaitForPlaying("robot");
    ASSERT_NE(steps, nullptr);
    UnlockManager* unlocks = UnlockManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    for (const std::string& id : kRobotItems)
        EXPECT_EQ(engine::PlayerPrefs::GetInt(id, 0), 0) << id << " starts locked";
    PlacingStep* placing = PlayUpToPlacing(steps);
    ASSERT_NE(placing, nullptr);
    ModelSelector* selector = placing->modelSelector.Get();
    ItemsFiller* strip = selector->selector.Get();
    world_->RunFor(3.5f);  // a step change may show an interstitial first

    // The level's own accessories, in the level's order, unlocked for the step.
    ASSERT_GE(strip->GetWidgets().size(), kRobotItems.size());
    for (size_t i = 0; i < kRobotItems.size(); ++i)
        EXPECT_EQ(strip->GetWidgets()[i]->GetItem()->GetShortName(), kRobotItems[i]);
    EXPECT_EQ(placing->GetUnlockedItems(), kRobotItems);
    for (const std::string& id : kRobotItems)
        EXPECT_EQ(unlocks->GetUnlockType(id, UnlockManager::UnlockType::LockedUntilMet),
                  UnlockManager::UnlockType::Unlocked);
    EXPECT_FLOAT_EQ(placing->GetProgression(), 0.f);
    EXPECT_EQ(placing->GetScore(), 0);

    // An eye pulled straight out of the strip and carried onto the right socket.
    SnapReceiver* eyeR = Socket(placing, "Snap_EyeR");
    PullOntoSocket(selector, strip, "robot_eye_round", eyeR);
    ASSERT_TRUE(eyeR->isTaken());
    EXPECT_EQ(eyeR->GetTakenBy()->GetComponent<LinkWithItem>()->item->GetShortName(), "robot_eye_round");
    EXPECT_FALSE(WidgetNamed(strip, "robot_eye_round")->GetGameObject()->IsActiveSelf()) << "its widget goes";
    EXPECT_NEAR(placing->GetProgression(), 0.2f, 1e-5f);
    EXPECT_EQ(placing->GetScore(), 20);

    // The square eye tapped first: it appears above the strip with a bounce, then is dragged from there.
    ScrollTo(strip, "robot_eye_square");
    Tap(CentreOf(WidgetNamed(strip, "robot_eye_square")->GetGameObject()));
    engine::GameObject* held = selector->GetCurrentSelection();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(selector->GetSelectedSnaps().size(), 1u) << "only the free eye socket is offered";
    Frames(20);
    SnapReceiver* eyeL = Socket(placing, "Snap_EyeL");
    {
        const Vec3 s = selector->cam->WorldToScreenPoint(held->GetTransform()->GetPosition());
        const Vec2 start(s.x, s.y + 60.f);
        Feed().PointerDown(start);
        Frame();
        FollowTo(selector, eyeL, start);
    }
    ASSERT_TRUE(eyeL->isTaken());
    EXPECT_NEAR(placing->GetProgression(), 0.4f, 1e-5f);

    // The antenna on top and a bolt on the right.
    PullOntoSocket(selector, strip, "antenna_spring", Socket(placing, "Snap_Antenna"));
    PullOntoSocket(selector, strip, "bolt_hex", Socket(placing, "Snap_BoltR"));
    EXPECT_NEAR(placing->GetProgression(), 0.8f, 1e-5f);

    // Another antenna replaces the one on the head and brings its widget back.
    PullOntoSocket(selector, strip, "antenna_ball", Socket(placing, "Snap_Antenna"));
    EXPECT_TRUE(WidgetNamed(strip, "antenna_spring")->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(
        Socket(placing, "Snap_Antenna")->GetTakenBy()->GetComponent<LinkWithItem>()->item->GetShortName(),
        "antenna_ball");
    EXPECT_NEAR(placing->GetProgression(), 0.8f, 1e-5f);
    EXPECT_EQ(placing->GetScore(), 80);

    // The other bolt completes the robot.
    PullOntoSocket(selector, strip, "bolt_round", Socket(placing, "Snap_BoltL"));
    EXPECT_FLOAT_EQ(placing->GetProgression(), 1.f);
    EXPECT_EQ(placing->GetScore(), 100);
    EXPECT_FALSE(placing->GoesAutomaticallyToNextStep()) << "the level leaves it to Next";
    world_->RunFor(0.5f);

    // The dressed robot on screen: the round eye's cyan iris beside its pupil, on the right socket.
    display_ = engine::Display::CreateHeadless(540, 960);
    Frames(2);
    if (display_->IsNull()) {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    } else {
        const std::string shot = (dataDir_ / "dressed_robot.png").string();
        ASSERT_TRUE(display_->SaveScreenshot(shot));
        auto img = engine::Image::Load(shot);
        ASSERT_TRUE(img.has_value());
        const Vec3 s = selector->cam->WorldToScreenPoint(
            eyeR->GetTakenBy()->GetTransform()->Find("Iris")->TransformPoint(Vec3(0.025f, 0.f, 0.f)));
        const int x = static_cast<int>(s.x), y = img->height - 1 - static_cast<int>(s.y);
        const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
        const Vec3 px(img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
        printf("iris pixel %.0f %.0f %.0f\n", px.x, px.y, px.z);
        EXPECT_GT(px.z, px.x + 50.f) << "cyan: blue well above red";
        EXPECT_GT(px.y, px.x + 50.f);
        // The face keeps the blue it was sprayed: no pale wash over the paint once painting is over.
        const Vec3 n =
            selector->cam->WorldToScreenPoint(Socket(placing, "Snap_Snout")->GetTransform()->GetPosition());
        const int fx = static_cast<int>(n.x), fy = img->height - 1 - static_cast<int>(n.y) - 40;
        const size_t f = (static_cast<size_t>(fy) * img->width + fx) * 4;
        const Vec3 face(img->pixels[f], img->pixels[f + 1], img->pixels[f + 2]);
        printf("face pixel %.0f %.0f %.0f\n", face.x, face.y, face.z);
        EXPECT_GT(face.z, face.x + 60.f) << "blue paint, not a pale wash";
        if (const char* keep = std::getenv("PLACING_E2E_SHOT"))
            std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    }

    // Next leads to the show, which ends the level; the dressing counts as the art of the piece.
    auto* clearNext = placing->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    Tap(CentreOf(clearNext->next.Get()));
    FinishShow(steps);
    ASSERT_TRUE(
        RunUntil([&] { return GameManager::inst->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::EndOfGame);
    float resemblance = 0, art = 0, colour = 0;
    const int stars = Game::RatingEvaluator::Evaluate(steps, resemblance, art, colour);
    printf("stars %d resemblance %.2f art %.2f colour %.2f\n", stars, resemblance, art, colour);
    EXPECT_FLOAT_EQ(art, 1.f);
    EXPECT_EQ(stars, 3);
}

}  // namespace

namespace {

// The game killed while the robot is being dressed: only what was saved survives, and the next run takes
// the step's temporary unlocks back as soon as it reads the unlocks, before any level is built.
TEST_F(PlacingScenario, AKillDuringPlacingLeavesNoItemUnlockedThatWasLockedBefore) {
    Game::Steps* steps = WaitForPlaying("robot");
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(UnlockManager::Instance(), nullptr);
    PlacingStep* placing = PlayUpToPlacing(steps);
    ASSERT_NE(placing, nullptr);
    ASSERT_FALSE(placing->GetUnlockedItems().empty());
    // A kill keeps what is on disk and nothing else.
    engine::PlayerPrefs::Reload();
    for (const std::string& id : kRobotItems)
        EXPECT_GT(engine::PlayerPrefs::GetInt(id, 0), 0) << id << " is unlocked for the step";
    EXPECT_FALSE(engine::PlayerPrefs::GetString(PlacingStep::pendingUnlocksKey, "").empty());

    // The next run starts from the files the kill left, not from what this run's shutdown would save.
    const std::filesystem::path left = dataDir_.string() + "_killed";
    std::filesystem::remove_all(left);
    std::filesystem::copy(dataDir_, left, std::filesystem::copy_options::recursive);
    world_.reset();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::copy(left, dataDir_, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(left);
    world_ = std::make_unique<engine::World>();
    engine::PlayerPrefs::Reload();
    ASSERT_FALSE(engine::PlayerPrefs::GetString(PlacingStep::pendingUnlocksKey, "").empty());
    ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    ASSERT_TRUE(RunUntil([] { return UnlockManager::Instance() != nullptr; }, 60 * 10));
    EXPECT_EQ(engine::FindObjectOfType<PlacingStep>(true), nullptr) << "settled before any placing step";
    engine::PlayerPrefs::Reload();
    for (const std::string& id : kRobotItems)
        EXPECT_EQ(engine::PlayerPrefs::GetInt(id, 0), 0) << id << " is locked again";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlacingStep::pendingUnlocksKey));
}

}  // namespace

namespace {

class PiratePlacingScenario : public DecoratingScenario {
protected:
    PiratePlacingScenario() : DecoratingScenario("placing_pirate", "pirate") {}

    static engine::Bounds WorldBounds(engine::GameObject* go) {
        engine::Bounds b;
        bool any = false;
        for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>()) {
            if (!any) b = r->GetBounds();
            b.Encapsulate(r->GetBounds());
            any = true;
        }
        return b;
    }
    // How much of the screen's width the model covers.
    static float ScreenWidth(engine::Camera* cam, engine::GameObject* go) {
        const engine::Bounds b = WorldBounds(go);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(i & 1 ? b.Max().x : b.Min().x, i & 2 ? b.Max().y : b.Min().y,
                              i & 4 ? b.Max().z : b.Min().z);
            const float x = cam->WorldToScreenPoint(corner).x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        return (hi - lo) / static_cast<float>(engine::Screen::Width());
    }
};

// A hat tapped out of the strip waits above it at the size it has on the head, not blown up in front of
// the camera, and keeps that size all the way onto its socket.
TEST_F(PiratePlacingScenario, ATappedHatWaitsAtTheSizeItHasOnTheHead) {
    Game::Steps* steps = WaitForPlaying("pirate");
    ASSERT_NE(steps, nullptr);
    PlacingStep* placing = PlayUpTo<PlacingStep>(steps, "orange");
    ASSERT_NE(placing, nullptr);
    ModelSelector* selector = placing->modelSelector.Get();
    ItemsFiller* strip = selector->selector.Get();
    world_->RunFor(3.5f);

    ScrollTo(strip, "pirate_hat");
    Tap(CentreOf(WidgetNamed(strip, "pirate_hat")->GetGameObject()));
    engine::GameObject* hat = selector->GetCurrentSelection();
    ASSERT_NE(hat, nullptr);
    SnapReceiver* socket = Socket(placing, "Snap_Hat");
    ASSERT_EQ(selector->GetSelectedSnaps(), std::vector<SnapReceiver*>{socket});
    Frames(30);  // the bounce is over
    const Vec3 heldSize = WorldBounds(hat).Size();
    const float heldWidth = ScreenWidth(selector->cam.Get(), hat);
    const Vec3 s = selector->cam->WorldToScreenPoint(hat->GetTransform()->GetPosition());
    EXPECT_GT(s.y, engine::Screen::Height() * 0.2f) << "it waits above the strip";
    EXPECT_LT(heldWidth, 1.f) << "it fits in the screen";

    const Vec2 start(s.x, s.y + 60.f);
    Feed().PointerDown(start);
    Frame();
    FollowTo(selector, socket, start);
    ASSERT_TRUE(socket->isTaken());
    world_->RunFor(1.f);
    ASSERT_EQ(socket->GetTakenBy(), hat);
    const Vec3 placedSize = WorldBounds(hat).Size();
    const float placedWidth = ScreenWidth(selector->cam.Get(), hat);
    printf("hat: held %.2f of the screen, on the head %.2f; world height %.3f then %.3f\n", heldWidth,
           placedWidth, heldSize.y, placedSize.y);
    // The turned piece changes the hat's box but not its height.
    EXPECT_NEAR(heldSize.y, placedSize.y, 0.01f) << "the same hat in the hand and on the head";
    EXPECT_LT(heldWidth, placedWidth * 1.3f) << "no bigger in the hand than just in front of the head";
}

}  // namespace

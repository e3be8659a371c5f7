// The diva level played headless on the real content pack: molded by scripted drags, then the syringe is
// held still on her lips until it loads and fills them, and Next ends the level. The inflated lips are
// checked in the mesh and on a screenshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "platform/sdk/PublisherSdk.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/lipfiller/LipFillerBrush.h"
#include "steps/sculpting/lipfiller/LipFillerMesh.h"
#include "steps/sculpting/lipfiller/LipFillerStep.h"
#include "steps/sculpting/lipfiller/LipFillerUI.h"
#include "steps/sculpting/lipfiller/SyringeTool.h"
#include "tests/e2e/ContentScenario.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

class LipFillerScenario : public ContentScenario {
protected:
    LipFillerScenario() : ContentScenario("lipfiller") { GameManager::StartLevelOverride = "diva"; }
    ~LipFillerScenario() override {
        GameManager::StartLevelOverride.clear();
        GameManager::NeedLipFiller = Game::ELipFillerLogicType::LipFiller_Free_2;
    }
    // Molds the head, presses Next and waits for the lip filler.
    Game::LipFillerStep* MoldThenGoToTheFiller(Game::Steps* steps) {
        auto* molding = dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep());
        EXPECT_NE(molding, nullptr);
        if (!molding) return nullptr;
        SculptUntilDone(molding->sculptableBrush->sculptableMesh.Get(), molding);
        world_->RunFor(0.8f);
        EXPECT_FLOAT_EQ(molding->GetProgression(), 1.f);
        auto* clearNext = molding->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        Tap(CentreOf(clearNext->next.Get()));
        EXPECT_TRUE(RunUntil(
            [&] { return dynamic_cast<Game::LipFillerStep*>(steps->GetCurrentStep()) != nullptr; }, 60 * 5));
        // The step change may show an interstitial first (the scripted one runs 3 s).
        world_->RunFor(3.5f);
        return dynamic_cast<Game::LipFillerStep*>(steps->GetCurrentStep());
    }
    static LipFillerMesh* LipsOf(Game::LipFillerStep* step) {
        for (const LipFillerData& d : step->Records())
            if (d.m_tag == "Mouth" && d.m_lipFillerMesh.Get()) return d.m_lipFillerMesh.Get();
        return nullptr;
    }
    static float Depth(const engine::Mesh* m) {
        float lo = 1e9f, hi = -1e9f;
        for (const Vec3& v : m->GetVertices()) {
            lo = std::min(lo, v.z);
            hi = std::max(hi, v.z);
        }
        return hi - lo;
    }
};

TEST_F(LipFillerScenario, HoldTheSyringeStillOnTheLipsUntilTheyAreFullThenGoOn) {
    Game::Steps* steps = PlayFromStart();
    ASSERT_NE(steps, nullptr);
    GameManager* gm = GameManager::inst;
    ASSERT_EQ(gm->GetLevelData()->GetName(), "diva");
    // On the level map the level that brings the filler builds the scene's filler form.
    EXPECT_EQ(gm->GetLoadedScene(), "steps_molding_lipfiller_LipFiller");
    engine::GameObject* board = engine::GameObject::Find("TodoBoard");
    EXPECT_TRUE(DrawsUnder(board)) << "the studio's board shows while the head is molded";
    Game::LipFillerStep* step = MoldThenGoToTheFiller(steps);
    ASSERT_NE(step, nullptr);
    // The close-up on the face: the board on the wall behind would be drawn over it.
    EXPECT_FALSE(DrawsUnder(board));
    LipFillerBrush* brush = step->m_fillerBrush.Get();
    ASSERT_NE(brush, nullptr);
    EXPECT_FALSE(step->m_lipFillerUI->GetGameObject()->IsActiveSelf()) << "free: no video panel";
    EXPECT_TRUE(step->m_tutorial->IsActiveSelf());
    LipFillerMesh* lips = LipsOf(step);
    ASSERT_NE(lips, nullptr) << "the mouth's part gets an inflatable copy";
    const float lipsBefore = Depth(lips->GetMesh());
    std::vector<std::pair<bool, float>> injecting;
    auto token =
        Game::LipFillerStep::OnInjecting.Add([&](bool on, float p) { injecting.emplace_back(on, p); });

    // Press beside the UI and hold still: the circle shows, the ring loads after a second, then it injects.
    const Vec2 at = Screen() * 0.5f;
    Feed().PointerDown(at);
    Frames(30);
    EXPECT_TRUE(brush->injectionAreaGo->IsActiveSelf()) << "the aim circle is on the lips";
    EXPECT_FALSE(brush->IsLoading());
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f);
    Frames(45);
    EXPECT_TRUE(brush->IsLoading()) << "held still for a second";
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f) << "the ring is still loading";
    Frames(60);
    const float early = step->GetProgression();
    EXPECT_GT(early, 0.f);
    EXPECT_LT(early, 0.2f);
    EXPECT_GT(step->m_syring->GetProgress(), 0.f) << "the plunger follows";

    // A jerk of the finger stops it; holding still again loads again.
    Feed().PointerMove(at + Vec2(60.f, 0.f));
    Frames(3);
    const float afterJerk = step->GetProgression();
    Frames(20);
    EXPECT_FLOAT_EQ(step->GetProgression(), afterJerk) << "moving resets the stay time";
    ASSERT_TRUE(RunUntil([&] { return step->GetProgression() >= 1.f; }, 60 * 12));
    Feed().PointerUp(at + Vec2(60.f, 0.f));
    Frames(5);
    Game::LipFillerStep::OnInjecting.Remove(token);
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    EXPECT_FLOAT_EQ(step->m_syring->GetProgress(), 1.f);
    ASSERT_FALSE(injecting.empty());
    EXPECT_TRUE(
        std::any_of(injecting.begin(), injecting.end(), [](auto e) { return !e.first && e.second >= 1.f; }));
    const float lipsAfter = Depth(lips->GetMesh());
    printf("lips depth %.4f -> %.4f\n", lipsBefore, lipsAfter);
    EXPECT_GT(lipsAfter, lipsBefore * 1.2f) << "the lips swelled";
    EXPECT_EQ(step->GetScore(), 0);

    // The inflated lips on screen: the pixel at the mouth is lip-coloured.
    display_ = engine::Display::CreateHeadless(540, 960);
    Frames(2);
    if (display_->IsNull()) {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    } else {
        const std::string shot = (dataDir_ / "filled_lips.png").string();
        ASSERT_TRUE(display_->SaveScreenshot(shot));
        auto img = engine::Image::Load(shot);
        ASSERT_TRUE(img.has_value());
        const Vec3 mouth = lips->GetTransform()->GetPosition();
        const Vec3 sp = engine::Camera::Main()->WorldToScreenPoint(mouth);
        const int x = static_cast<int>(sp.x), y = img->height - 1 - static_cast<int>(sp.y);
        const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
        printf("mouth pixel %d %d %d\n", img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
        EXPECT_GT(img->pixels[i], img->pixels[i + 1] + 50) << "red lips, not the clay";
        if (const char* keep = std::getenv("LIPS_E2E_SHOT"))
            std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    }

    // Next ends the level; the copy's component goes, the filled shape stays.
    auto* clearNext = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clearNext, nullptr);
    ASSERT_TRUE(
        RunUntil([&] { return clearNext->next->IsActiveInHierarchy() && clearNext->IsNextMoved(); }, 60));
    engine::GameObject* lipsObject = lips->GetGameObject();
    Tap(CentreOf(clearNext->next.Get()));
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(gm->GetState(), GameManager::State::EndOfGame);
    EXPECT_TRUE(step->isComplete());
    EXPECT_EQ(lipsObject->GetComponent<LipFillerMesh>(), nullptr);
    EXPECT_EQ(lipsObject->GetTag(), "Untagged") << "the collider's tag is given back";
    float resemblance = 0, art = 0, colour = 0;
    const int stars = Game::RatingEvaluator::Evaluate(steps, resemblance, art, colour);
    printf("stars %d resemblance %.2f art %.2f colour %.2f\n", stars, resemblance, art, colour);
    EXPECT_FLOAT_EQ(resemblance, 1.f);
}

// The filler offered behind a rewarded video: the panel shows first; "try" plays the video and then the
// syringe fills the lips, while "no need" goes on with the lips untouched.
class LipFillerVideoScenario : public LipFillerScenario {
protected:
    LipFillerVideoScenario() { GameManager::NeedLipFiller = Game::ELipFillerLogicType::LipFiller_RV; }
    // Plays up to the filler and checks that the offer stands in front of the syringe.
    Game::LipFillerStep* UpToTheOffer() {
        Game::Steps* steps = PlayFromStart();
        if (!steps) return nullptr;
        EXPECT_EQ(GameManager::inst->GetLoadedScene(), "steps_molding_lipfiller_LipFiller");
        Game::LipFillerStep* step = MoldThenGoToTheFiller(steps);
        if (!step) return nullptr;
        LipFillerUI* panel = step->m_lipFillerUI.Get();
        EXPECT_TRUE(panel->GetGameObject()->IsActiveInHierarchy()) << "the offer comes first";
        EXPECT_TRUE(panel->m_rv1->IsActiveSelf());
        EXPECT_FALSE(panel->m_rv2->IsActiveSelf());
        EXPECT_FALSE(step->m_tutorial->IsActiveSelf()) << "no syringe hint behind the offer";
        return step;
    }
};

TEST_F(LipFillerVideoScenario, WatchingTheVideoUnlocksTheSyringe) {
    Game::LipFillerStep* step = UpToTheOffer();
    ASSERT_NE(step, nullptr);
    LipFillerUI* panel = step->m_lipFillerUI.Get();
    LipFillerMesh* lips = LipsOf(step);
    ASSERT_NE(lips, nullptr);
    const float before = Depth(lips->GetMesh());
    Tap(CentreOf(panel->m_rv1TryButton->GetGameObject()));
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    EXPECT_TRUE(sdk.IsAdvertShowing()) << "the video plays";
    ASSERT_TRUE(RunUntil([&] { return !panel->GetGameObject()->IsActiveSelf(); }, 60 * 10));
    EXPECT_FALSE(sdk.IsAdvertShowing());
    EXPECT_TRUE(step->m_tutorial->IsActiveSelf()) << "after the video the syringe is offered";
    const Vec2 at = Screen() * 0.5f;
    Feed().PointerDown(at);
    ASSERT_TRUE(RunUntil([&] { return step->GetProgression() >= 1.f; }, 60 * 12));
    Feed().PointerUp(at);
    Frames(3);
    EXPECT_GT(Depth(lips->GetMesh()), before * 1.2f) << "the lips swelled";
}

TEST_F(LipFillerVideoScenario, NoNeedGoesOnWithTheLipsUntouched) {
    Game::LipFillerStep* step = UpToTheOffer();
    ASSERT_NE(step, nullptr);
    LipFillerMesh* lips = LipsOf(step);
    ASSERT_NE(lips, nullptr);
    const float before = Depth(lips->GetMesh());
    engine::Ref<engine::GameObject> lipsObject(lips->GetGameObject());
    int rejected = 0;
    auto token = LipFillerUI::RejectLipFiller.Add([&] { ++rejected; });
    Tap(CentreOf(step->m_lipFillerUI->m_rv1NoNeedButton->GetGameObject()));
    LipFillerUI::RejectLipFiller.Remove(token);
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(engine::PublisherSdk::Instance().IsAdvertShowing());
    ASSERT_TRUE(
        RunUntil([&] { return GameManager::inst->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::EndOfGame);
    // The filler's own component is gone with the level; the head keeps the mesh it showed.
    auto* filter = lipsObject->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_FLOAT_EQ(Depth(filter->GetSharedMesh()), before) << "skipped: the lips stay as they were";
}

}  // namespace

// The swan level played headless on the real content pack: the player traces both cutting lines with the
// stick by dragging along them on screen, the freed pieces drop, trims the plinth's ends round, then
// chisels the block with held sweeps until the rest falls away, and Next ends the level. The traced line and
// the broken block are checked on screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Image.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/spline/SplineContainer.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "steps/sculpting/ice/IceBrokenPieceFlag.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceChiselRayCast.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceCutStick.h"
#include "steps/sculpting/ice/IceCuttingControl.h"
#include "steps/sculpting/ice/IceLineCutFirstStep.h"
#include "steps/sculpting/ice/IceLineCutSecondStep.h"
#include "steps/sculpting/ice/IceLineCutStep.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"
#include "steps/sculpting/ice/IceMeltObj.h"
#include "steps/sculpting/ice/IcePolishStep.h"
#include "steps/sculpting/ice/IceSmoothControl.h"
#include "steps/sculpting/ice/IceTrimStep.h"
#include "tests/e2e/ContentScenario.h"
#include "tests/e2e/ice/PolishRub.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

class IceScenario : public ContentScenario {
protected:
    IceScenario() : ContentScenario("ice") { GameManager::StartLevelOverride = "swan"; }
    ~IceScenario() override { GameManager::StartLevelOverride.clear(); }

    // The way the line runs on screen where the stick is, as the player sees it.
    template <class S>
    S* WaitForStep(Game::Steps* steps, int frames) {
        RunUntil([&] { return dynamic_cast<S*>(steps->GetCurrentStep()) != nullptr; }, frames);
        return dynamic_cast<S*>(steps->GetCurrentStep());
    }
    bool WaitForStick(Game::IceLineCutStep* step) {
        return RunUntil([&] { return step->m_cutStick->Drag() && !step->m_cutStick->Drag()->disableDrag; },
                        60 * 4);
    }
    std::optional<engine::Image> Shot(const std::string& name) {
        auto headless = engine::Display::CreateHeadless(540, 960);
        std::swap(display_, headless);
        Frames(2);
        std::optional<engine::Image> img;
        if (!display_->IsNull()) {
            const std::string shot = (dataDir_ / name).string();
            if (display_->SaveScreenshot(shot)) img = engine::Image::Load(shot);
            if (const char* keep = std::getenv("ICE_E2E_SHOTS"))
                std::filesystem::copy_file(shot, std::string(keep) + "/" + name,
                                           std::filesystem::copy_options::overwrite_existing);
        }
        std::swap(display_, headless);
        return img;
    }
    static engine::Vec3 Pixel(const engine::Image& img, Vec2 screen) {
        const int x = std::clamp(static_cast<int>(screen.x), 0, img.width - 1);
        const int y = std::clamp(img.height - 1 - static_cast<int>(screen.y), 0, img.height - 1);
        const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
        return Vec3(img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]);
    }
};

TEST_F(IceScenario, TraceBothLinesChiselTheBlockAndFinishTheSwan) {
    Game::Steps* steps = PlayFromStart();
    ASSERT_NE(steps, nullptr);
    GameManager* gm = GameManager::inst;
    ASSERT_EQ(gm->GetLevelData()->GetName(), "swan");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_ice");

    // First cut: the stick slides in, then follows the finger along the line.
    auto* cut1 = dynamic_cast<Game::IceLineCutFirstStep*>(steps->GetCurrentStep());
    ASSERT_NE(cut1, nullptr);
    ASSERT_NE(cut1->GetLineTool(), nullptr);
    EXPECT_TRUE(cut1->GetLineTool()->HasLine());
    EXPECT_EQ(cut1->GetLineTool()->Samples().size(), 201u);
    ASSERT_TRUE(WaitForStick(cut1));
    EXPECT_FALSE(cut1->CutPieces().empty());
    int dragging = 0, audioOff = 0;
    auto dragToken = Game::IceLineCutStep::OnDragging.Add([&](bool on) { dragging += on ? 1 : 0; });
    auto audioToken = Game::IceLineCutStep::OnAudioEvents.Add([&](bool on) { audioOff += on ? 0 : 1; });
    const int frames = TraceTheLine(cut1);
    printf("first cut closed after %d frames\n", frames);
    ASSERT_TRUE(cut1->IsFinished());
    EXPECT_FLOAT_EQ(cut1->GetProgression(), 1.f);
    EXPECT_GT(dragging, 100);
    EXPECT_GE(audioOff, 1);
    // At 0.3 of the line a second, a full loop takes at least 3.3 s of dragging.
    EXPECT_GE(frames, 195);
    world_->RunFor(0.3f);
    int falling = 0;
    for (auto& p : cut1->CutPieces())
        if (auto* rb = p->GetComponent<engine::Rigidbody>(); rb && !rb->IsKinematic()) ++falling;
    EXPECT_EQ(falling, static_cast<int>(cut1->CutPieces().size())) << "every freed piece drops";
    if (auto img = Shot("traced_line.png")) {
        // The traced line is drawn bold in blue where it passes.
        IceLineRendererTool* tool = cut1->GetLineTool();
        const Vec3 sp = engine::Camera::Main()->WorldToScreenPoint(tool->GetPositionByDistance(0.3f));
        const Vec3 px = Pixel(*img, Vec2(sp.x, sp.y));
        printf("line pixel %.0f %.0f %.0f\n", px.x, px.y, px.z);
        EXPECT_GT(px.z, px.x + 60.f) << "blue line";
    } else {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    }

    // Second cut, on the side face once the block has turned.
    auto* cut2 = WaitForStep<Game::IceLineCutSecondStep>(steps, 60 * 5);
    ASSERT_NE(cut2, nullptr);
    ASSERT_TRUE(WaitForStick(cut2));
    TraceTheLine(cut2);
    ASSERT_TRUE(cut2->IsFinished());
    Game::IceLineCutStep::OnDragging.Remove(dragToken);
    Game::IceLineCutStep::OnAudioEvents.Remove(audioToken);

    // Trimming the base: the block's own cut brings its stick in; the finger follows the oval round.
    auto* trim = WaitForStep<Game::IceTrimStep>(steps, 60 * 5);
    ASSERT_NE(trim, nullptr);
    IceCuttingControl* control = trim->GetCuttingControl();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(RunUntil([&] { return control->IsCutting(); }, 60 * 3));
    EXPECT_TRUE(control->HasLine());
    ASSERT_EQ(control->CutPieces().size(), 2u) << "both ends of the plinth";
    const int trimFrames = TraceTheTrim(control);
    printf("trim cut closed after %d frames\n", trimFrames);
    EXPECT_FALSE(control->IsCutting());
    EXPECT_FLOAT_EQ(control->m_leftProgress, 1.f)
        << "cut forward all the way: the finger went the line's way";
    world_->RunFor(0.3f);
    for (auto& p : control->CutPieces()) {
        auto* rb = p->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->IsKinematic()) << p->GetGameObject()->GetName() << " drops once its weld is passed";
    }

    // Chiselling: hold and sweep the face until the block breaks away.
    auto* chisel = WaitForStep<Game::IceBrokenSculptStep>(steps, 60 * 5);
    ASSERT_NE(chisel, nullptr);
    EXPECT_GE(chisel->BrokenCount(), 100);
    world_->RunFor(0.8f);
    auto* aim = chisel->GetGameObject()->GetComponentInChildren<IceChiselRayCast>(true);
    ASSERT_NE(aim, nullptr);
    int strikes = 0, aimedOnIce = 0;
    auto strikeToken = Game::IceBrokenSculptStep::OnBrokenAction.Add([&] { ++strikes; });
    const Vec2 s = Screen();
    for (int sweep = 0; sweep < 12 && chisel->GetProgression() < 1.f; ++sweep) {
        Drag(ChiselZigZag(sweep));
        aimedOnIce += aim->HasHit() ? 1 : 0;
        world_->RunFor(0.5f);
    }
    Game::IceBrokenSculptStep::OnBrokenAction.Remove(strikeToken);
    printf("%d strikes felt, aim on the ice after %d sweeps\n", strikes, aimedOnIce);
    // The hammering animation lifts the aim marker every quarter second; once chunks have gone each
    // lift is a felt strike.
    EXPECT_GT(strikes, 10);
    EXPECT_GT(aimedOnIce, 0);
    ASSERT_TRUE(RunUntil([&] { return chisel->GetProgression() >= 1.f; }, 60 * 8));
    EXPECT_TRUE(chisel->HasSweptAll());
    // Broken chunks go 3 s after they drop: then only the swan is left.
    world_->RunFor(3.2f);
    engine::GameObject* block =
        gm->GetSteps()->root->GetComponentInChildren<IceBrokenPieceFlag>(true)->GetGameObject();
    EXPECT_EQ(block->GetTransform()->GetChildCount(), 0);
    if (auto img = Shot("broken_block.png")) {
        // The swan's body stands where the block was: bright ice, not the pale blue backdrop.
        engine::GameObject* swan = block->GetTransform()->GetParent()->Find("Swan")->GetGameObject();
        const Vec3 body = swan->GetTransform()->TransformPoint(Vec3(0.f, -0.33f, 0.f));
        const Vec3 sp = engine::Camera::Main()->WorldToScreenPoint(body);
        const Vec3 px = Pixel(*img, Vec2(sp.x, sp.y));
        printf("swan body pixel %.0f %.0f %.0f\n", px.x, px.y, px.z);
        EXPECT_GT(px.x, 150.f) << "the swan, not the backdrop's blue";
    } else {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    }
    auto* next = chisel->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(RunUntil([&] { return next->next->IsActiveInHierarchy() && next->IsNextMoved(); }, 120));
    Tap(CentreOf(next->next.Get()));

    // Polishing: rub the sponge over the swan until enough of it shines, then Next.
    auto* polish = WaitForStep<Game::IcePolishStep>(steps, 60 * 5);
    ASSERT_NE(polish, nullptr);
    auto* melt = polish->GetGameObject()->GetComponentInChildren<IceSmoothControl>(true);
    ASSERT_NE(melt, nullptr);
    EXPECT_FALSE(melt->IsBegun());
    world_->RunFor(1.f);
    EXPECT_FLOAT_EQ(polish->GetProgression(), 0.f);
    // The frost round the swan's foot melts away on its own as the polishing starts.
    ASSERT_TRUE(RunUntil([&] { return melt->IsEnd(); }, 60 * 3));
    world_->RunFor(0.5f);
    for (auto* crumb : polish->GetGameObject()->GetComponentsInChildren<IceMeltObj>(true))
        EXPECT_LT(crumb->GetTransform()->GetLocalScale().x, 0.01f) << crumb->GetGameObject()->GetName();
    int touching = 0;
    auto polishToken = Game::IcePolishStep::OnPolishAction.Add([&](bool on) { touching += on ? 1 : 0; });
    for (int sweep = 0; sweep < 16 && polish->GetProgression() < kPolishedEnough; ++sweep) {
        Drag(PolishRub(s, sweep));
        printf("sweep %d: polished %.2f\n", sweep, polish->GetProgression());
    }
    Game::IcePolishStep::OnPolishAction.Remove(polishToken);
    printf("polished %.2f after rubbing (%d touching frames)\n", polish->GetProgression(), touching);
    EXPECT_GT(touching, 50);
    ASSERT_GE(polish->GetProgression(), kPolishedEnough);
    EXPECT_LE(polish->GetProgression(), 1.f);
    auto* polishNext = polish->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_TRUE(
        RunUntil([&] { return polishNext->next->IsActiveInHierarchy() && polishNext->IsNextMoved(); }, 120));
    Tap(CentreOf(polishNext->next.Get()));
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(gm->GetState(), GameManager::State::EndOfGame);
    float resemblance = 0, art = 0, colour = 0;
    const int stars = Game::RatingEvaluator::Evaluate(steps, resemblance, art, colour);
    printf("stars %d resemblance %.2f art %.2f colour %.2f\n", stars, resemblance, art, colour);
    EXPECT_FLOAT_EQ(resemblance, 1.f) << "both cuts score 100";
    EXPECT_FLOAT_EQ(art, 1.f) << "the chiselling scores 100";
    EXPECT_FLOAT_EQ(colour, 1.f) << "the polish scores 100";
    EXPECT_EQ(stars, 3);
}

}  // namespace

// The alien level played headless on the real content pack: molded by scripted drags, then painted. The
// player first sprays the colour the strip opened on, without a tap, then picks colours from the strip,
// sprays until the coverage completes the step, erases, presses a
// tool into the surface (the mask flies away), and the step goes on by itself; the rating and a
// screenshot of the painted head are checked.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "game/items/BrushItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ToolItem.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdManager.h"
#include "services/unlocks/LockWidget.h"
#include "services/unlocks/PricingWidget.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/BrushItemWidget.h"
#include "steps/decorating/BrushSelector.h"
#include "steps/decorating/DragPaint.h"
#include "steps/decorating/HitPaintBrush.h"
#include "steps/decorating/PaintProgression.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/PlayScenario.h"

using engine::Vec2;
using Game::GameManager;

namespace {

class PaintingScenario : public PlayScenario {
protected:
    PaintingScenario() : PlayScenario("painting") { GameManager::StartLevelOverride = "alien"; }
    ~PaintingScenario() override { GameManager::StartLevelOverride.clear(); }

    // The well-covered texels of the colour layer carry the colour.
    static void ExpectPaintedIn(engine::PaintableTexture* layer, const engine::Color& colour) {
        ASSERT_NE(layer, nullptr);
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (const engine::Color32& p : layer->GetPaintPixels())
            if (p.a > 200) {
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
                ++n;
            }
        ASSERT_GT(n, 0) << "no paint on the layer";
        const float want[3] = {colour.r, colour.g, colour.b};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sum[k] / n / 255.0, want[k], 0.08) << "channel " << k;
    }
    // Molds the alien through its step, taps Next and waits until the painting step's mask has landed.
    PaintingStep* MoldAndOpenThePainting() {
        Game::Steps* steps = PlayFromStart();
        auto* molding = steps ? dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep()) : nullptr;
        if (!molding) return nullptr;
        SculptUntilDone(molding->sculptableBrush->sculptableMesh.Get(), molding);
        world_->RunFor(0.8f);
        Tap(CentreOf(
            molding->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
        auto* painting = WaitForStep<PaintingStep>(steps, 60 * 5);
        if (!painting) return nullptr;
        RunUntil([&] { return painting->IsNormalSurfaceReady(); }, 60 * 8);
        WaitUnpaused();
        world_->RunFor(1.f);
        return painting;
    }
    static BrushItemWidget* Colour(ItemsFiller* strip, const std::string& shortName) {
        return dynamic_cast<BrushItemWidget*>(WidgetNamed(strip, shortName));
    }
    std::string Selected(ItemsFiller* strip) const {
        ItemWidget* w = strip->GetSelected();
        return w && w->GetItem() ? w->GetItem()->GetShortName() : std::string();
    }
    void TapColour(ItemsFiller* strip, const std::string& shortName) {
        ScrollTo(strip, shortName);
        Tap(CentreOf(WidgetNamed(strip, shortName)->GetGameObject()));
    }
};

TEST_F(PaintingScenario, MoldThenPaintTheAlienUntilTheStepGoesOnByItself) {
    ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    ASSERT_TRUE(RunUntil(
        [] {
            return GameManager::inst && GameManager::inst->GetState() == GameManager::State::Playing &&
                   GameManager::inst->GetSteps() && GameManager::inst->GetSteps()->IsStarted();
        },
        60 * 20));
    GameManager* gm = GameManager::inst;
    ASSERT_EQ(gm->GetLevelData()->GetName(), "alien");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_molding_paint");
    Game::Steps* steps = gm->GetSteps();
    auto* molding = dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep());
    ASSERT_NE(molding, nullptr);

    // Molding, then Next.
    SculptUntilDone(molding->sculptableBrush->sculptableMesh.Get(), molding);
    world_->RunFor(0.8f);
    ASSERT_FLOAT_EQ(molding->GetProgression(), 1.f);
    auto* clearNext = molding->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clearNext, nullptr);
    Tap(CentreOf(clearNext->next.Get()));
    ASSERT_TRUE(
        RunUntil([&] { return dynamic_cast<PaintingStep*>(steps->GetCurrentStep()) != nullptr; }, 60 * 5));
    auto* painting = dynamic_cast<PaintingStep*>(steps->GetCurrentStep());
    ASSERT_NE(painting, nullptr);
    ItemsFiller* strip = painting->filler.Get();
    ASSERT_NE(strip, nullptr);

    // The level's colours are usable during the step, free even where the shop sells them, but kept for
    // good only once the piece is painted: on disk, which is what a kill now would leave, they are still
    // locked.
    std::vector<std::string> given;
    for (const auto& b : gm->GetLevel()->GetPart(Game::BodyPart::Head)->brushes)
        if (b) given.push_back(b->GetShortName());
    ASSERT_FALSE(given.empty());
    const auto onDisk = [&](const std::string& id) {
        engine::KeyValueStore disk((dataDir_ / "prefs.db").string());
        return disk.GetInt(id, 0);
    };
    UnlockManager* unlocks = UnlockManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    std::vector<std::string> sold;
    for (const std::string& id : given) {
        EXPECT_EQ(unlocks->GetUnlockType(id, UnlockManager::UnlockType::LockedUntilMet),
                  UnlockManager::UnlockType::Unlocked)
            << id;
        EXPECT_TRUE(unlocks->isPurchased(id)) << id << " would be charged in its own level";
        EXPECT_EQ(onDisk(id), 0) << id << " saved before the piece was painted";
        if (!unlocks->GetPricing(id).isFree()) sold.push_back(id);
    }
    ASSERT_FALSE(sold.empty()) << "the level gives none of the colours the shop sells";
    std::vector<bool> maskEvents;
    auto maskToken = PaintingStep::OnVisualMask.Add([&](bool shown) { maskEvents.push_back(shown); });

    // The mask flies in and lands; the strip offers the level's colours first.
    ASSERT_NE(painting->GetVisualMask(), nullptr);
    EXPECT_TRUE(painting->GetVisualMask()->IsActiveSelf());
    // The step change may show an interstitial first (the scripted one runs 3 s).
    ASSERT_TRUE(RunUntil([&] { return !maskEvents.empty(); }, 60 * 6));
    EXPECT_EQ(maskEvents, std::vector<bool>{true});
    EXPECT_TRUE(painting->IsNormalSurfaceReady());
    ASSERT_GE(strip->GetWidgets().size(), 8u);
    EXPECT_EQ(WidgetNamed(strip, "green"), strip->GetWidgets().front().Get()) << "the level's colours first";
    // Every colour stands clear of the advert banner, so each can be tapped.
    const int banner = engine::PublisherSdk::Instance().BannerHeight();
    EXPECT_GT(banner, 0) << "the banner is up while painting";
    for (const auto& w : strip->GetWidgets()) {
        auto* rt = w->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr);
        EXPECT_GE(rt->GetWorldCorners()[0].y, static_cast<float>(banner)) << w->GetGameObject()->GetName();
    }
    PaintProgression* measure = painting->GetPaintProgression();
    ASSERT_NE(measure, nullptr);
    EXPECT_GT(measure->numPaintableVertices, 1000);
    EXPECT_LT(measure->numPaintableVertices, 10585) << "only the front is to be painted";

    // The strip shows its first colour as picked, and that is what the brush sprays: no tap needed.
    ASSERT_NE(strip->GetSelected(), nullptr);
    auto* shown = dynamic_cast<BrushItem*>(strip->GetSelected()->GetItem());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, painting->brushSelector->brushItem);
    Spray(0.2f, 0.5f);
    EXPECT_GT(painting->GetRawProgression(), 0.05f) << "a drag right after the step opened painted nothing";
    ExpectPaintedIn(engine::PaintableTexture::FindOn(painting->GetRoot(), 0), shown->color);

    // Pick purple from the strip and spray the face.
    Pick(strip, "purple");
    ASSERT_NE(painting->brushSelector->brushItem, nullptr);
    EXPECT_EQ(painting->brushSelector->brushItem->GetShortName(), "purple");
    Spray(0.f, 0.6f);
    const float afterFirst = painting->GetRawProgression();
    printf("coverage after the first spray %.3f\n", afterFirst);
    EXPECT_GT(afterFirst, 0.2f);
    EXPECT_LT(painting->GetProgression(), 1.f);

    // The eraser takes some of it away again.
    Pick(strip, "eraser");
    EXPECT_TRUE(painting->brush->IsSubtractive());
    Spray(0.3f, 0.45f);
    const float afterErase = painting->GetRawProgression();
    printf("coverage after erasing %.3f\n", afterErase);
    EXPECT_LT(afterErase, afterFirst);

    // A tool from the strip (the first gift box gave it): the landed mask flies away, and the tool presses
    // relief into the surface.
    unlocks->UnlockNow("tool_dots", true, false, false);
    unlocks->PurchaseNow("tool_dots", true, false);
    Pick(strip, "tool_dots");
    HitPaintBrush* tool = painting->hitPaintBrush.Get();
    ASSERT_TRUE(tool->GetGameObject()->IsActiveSelf());
    ASSERT_NE(tool->GetSelectedTool(), nullptr);
    EXPECT_EQ(tool->GetSelectedTool()->name, "tool_dots");
    EXPECT_FALSE(painting->brush->GetGameObject()->IsActiveSelf()) << "the spray is put away";
    EXPECT_EQ(maskEvents, (std::vector<bool>{true, false}));
    world_->RunFor(1.2f);
    EXPECT_FALSE(painting->GetVisualMask()->IsActiveSelf()) << "the mask is gone";
    {
        // Free painting: the paint that fell outside the part went through the old mask and is gone, and
        // the material now takes paint everywhere.
        engine::Material* m = painting->GetPaintableMaterials().front();
        EXPECT_EQ(m->GetTexture("_Mask"), painting->freePaintMask.Get());
        auto* oldMask = gm->GetLevel()->GetPart(Game::BodyPart::Head)->paintMask.Get();
        engine::PaintableTexture* colourLayer = engine::PaintableTexture::FindOn(painting->GetRoot(), 0);
        int outside = 0;
        const auto px = colourLayer->GetPaintPixels();
        for (int y = 0; y < colourLayer->height; ++y)
            for (int x = 0; x < colourLayer->width; ++x) {
                const auto a = oldMask
                                   ->GetPixel32(x * oldMask->GetWidth() / colourLayer->width,
                                                y * oldMask->GetHeight() / colourLayer->height)
                                   .a;
                if (a == 0 && px[static_cast<size_t>(y * colourLayer->width + x)].a > 8) ++outside;
            }
        EXPECT_EQ(outside, 0);
    }
    engine::PaintableTexture* relief = engine::PaintableTexture::FindOn(painting->GetRoot(), 10);
    ASSERT_NE(relief, nullptr);
    const uint64_t reliefBefore = relief->GetModifiedCount();
    int toolPainting = 0;
    auto toolToken = HitPaintBrush::OnActivateTool.Add([&](HitPaintBrush::Tool*) { ++toolPainting; });
    {
        const Vec2 c = Screen() * 0.5f;
        std::vector<Vec2> path(30, c);
        for (int k = 0; k <= 80; ++k)
            path.push_back(
                c + Vec2(std::sin(static_cast<float>(k) * 0.15f) * 40.f, static_cast<float>(k) * 0.8f));
        Drag(path);
    }
    HitPaintBrush::OnActivateTool.Remove(toolToken);
    EXPECT_GE(toolPainting, 1);
    EXPECT_GT(relief->GetModifiedCount(), reliefBefore) << "the tool changed the normal map";

    // Back to a colour: spray the whole front until the step completes.
    Pick(strip, "yellow");
    for (int i = 0; i < 8 && painting->GetProgression() < 1.f; ++i) {
        Spray(0.f, 1.f);
    }
    printf("coverage at completion %.3f\n", painting->MeasureCoverage());
    ASSERT_FLOAT_EQ(painting->GetProgression(), 1.f);
    EXPECT_EQ(painting->GetScore(), 100);
    EXPECT_FALSE(painting->GoesAutomaticallyToNextStep()) << "not before the wait after the release";

    // The painted head on screen: the face shows the last colour sprayed.
    if (auto* rod = steps->rotateOnDrag.Get()) rod->Reset(true);
    display_ = engine::Display::CreateHeadless(540, 960);
    Frames(2);
    if (display_->IsNull()) {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    } else {
        const std::string shot = (dataDir_ / "painted_head.png").string();
        ASSERT_TRUE(display_->SaveScreenshot(shot));
        auto img = engine::Image::Load(shot);
        ASSERT_TRUE(img.has_value());
        const auto px = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
            return engine::Vec3(img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
        };
        const engine::Vec3 face = px(img->width / 2, img->height / 2);
        printf("face pixel %.0f %.0f %.0f\n", face.x, face.y, face.z);
        // Yellow paint: strong red and green, little blue (the clay is green-grey).
        EXPECT_GT(face.x, face.z + 60.f);
        EXPECT_GT(face.y, face.z + 60.f);
        if (const char* keep = std::getenv("PAINT_E2E_SHOT"))
            std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    }

    // Two seconds after the last release the step goes on by itself, and the level ends rated.
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(gm->GetState(), GameManager::State::EndOfGame);
    EXPECT_TRUE(painting->isComplete());
    for (const std::string& id : sold)
        EXPECT_EQ(onDisk(id), UnlockManager::itemPurchasedSaveValue) << id << " not kept after painting";
    float resemblance = 0, art = 0, colour = 0;
    const int stars = Game::RatingEvaluator::Evaluate(steps, resemblance, art, colour);
    printf("stars %d resemblance %.2f art %.2f colour %.2f\n", stars, resemblance, art, colour);
    EXPECT_FLOAT_EQ(colour, 1.f);
    EXPECT_FLOAT_EQ(resemblance, 1.f);
    // No step of this level scores art: two stars of three.
    EXPECT_EQ(stars, 2);
    PaintingStep::OnVisualMask.Remove(maskToken);
}

// The alien's level does not give red or silver glitter: both wear their price on the strip, a tap
// without the coins is answered with the lack of them, and once paid (coins, or a video watched to the
// end) the colour is picked, kept, and sprays.
TEST_F(PaintingScenario, AColourTheLevelDoesNotGiveIsBoughtFromTheStripThenSprays) {
    engine::Log::Capture log(true);
    PaintingStep* painting = MoldAndOpenThePainting();
    ASSERT_NE(painting, nullptr);
    EXPECT_FALSE(log.Contains("no unlock entry")) << "the shipped strip lists a colour nothing opens";
    ItemsFiller* strip = painting->filler.Get();
    const std::string before = Selected(strip);
    ASSERT_FALSE(before.empty());

    BrushItemWidget* red = Colour(strip, "red");
    ASSERT_NE(red, nullptr);
    LockWidget* lock = red->lockWidget.Get();
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(red->IsLocked());
    ASSERT_TRUE(lock->IsPriceShowing()) << "a colour for sale shows no price";
    EXPECT_TRUE(lock->pricing->coinsGroup->IsActiveSelf());
    EXPECT_EQ(lock->pricing->quantity->GetText(), "30");
    EXPECT_TRUE(DrawsUnder(lock->pricing->GetGameObject())) << "the price is not drawn";

    // No coins yet: the tap is refused out loud, and the colour in hand stays.
    ASSERT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 0);
    int short_ = 0;
    auto shortToken = AdManager::OnNotEnoughCurrency.Add([&](Currency) { ++short_; });
    TapColour(strip, "red");
    AdManager::OnNotEnoughCurrency.Remove(shortToken);
    EXPECT_EQ(short_, 1);
    EXPECT_EQ(Selected(strip), before);
    EXPECT_TRUE(lock->IsPriceShowing());

    // With coins the same tap pays, picks red, puts the badge away and keeps the colour on disk.
    CurrencyCounter::AddCurrency(Currency::Coin, 100, true, true, false);
    TapColour(strip, "red");
    EXPECT_EQ(Selected(strip), "red");
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 70);
    EXPECT_FALSE(lock->IsPriceShowing());
    {
        engine::KeyValueStore disk((dataDir_ / "prefs.db").string());
        EXPECT_EQ(disk.GetInt("red", 0), UnlockManager::itemPurchasedSaveValue);
        EXPECT_EQ(disk.GetInt("Coin", 0), 70);
    }
    ASSERT_NE(painting->brushSelector->brushItem, nullptr);
    EXPECT_EQ(painting->brushSelector->brushItem->GetShortName(), "red");
    Spray(0.f, 0.6f);
    EXPECT_GT(painting->GetRawProgression(), 0.1f);
    ExpectPaintedIn(engine::PaintableTexture::FindOn(painting->GetRoot(), 0), red->brushItem->color);

    // Silver glitter is sold for a video: picked only once it has been watched to the end.
    BrushItemWidget* silver = Colour(strip, "glittersilver");
    ASSERT_NE(silver, nullptr);
    ASSERT_TRUE(silver->lockWidget->IsPriceShowing());
    EXPECT_TRUE(silver->lockWidget->pricing->rewardedVideoGroup->IsActiveSelf());
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    TapColour(strip, "glittersilver");
    EXPECT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(Selected(strip), "red") << "picked before the video ended";
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    Frames(2);
    EXPECT_EQ(Selected(strip), "glittersilver");
    EXPECT_FALSE(silver->lockWidget->IsPriceShowing());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("glittersilver", 0), UnlockManager::itemPurchasedSaveValue);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 70);
}

}  // namespace

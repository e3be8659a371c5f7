// The try-a-step offer on an optional placing step (the clown's dressing, tagged as optional for the run):
// skipped, tried with a video, or skipped by a video that breaks off.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "platform/sdk/PublisherSdk.h"
#include "steps/decorating/PlacingStep.h"
#include "tests/e2e/decorating/DecoratingScenario.h"
#include "ui/TryPlaceStepPopup.h"

using Game::GameManager;

namespace {

class TryStepScenario : public DecoratingScenario {
protected:
    TryStepScenario() : DecoratingScenario("trystep", "clown") {}

    // Plays up to the dressing, where the offer comes up.
    PlacingStep* UpToTheOffer(TryPlaceStepPopup*& popup) {
        Game::Steps* steps = WaitForPlaying("clown");
        if (!steps) return nullptr;
        popup = engine::FindObjectOfType<TryPlaceStepPopup>();
        if (!popup) return nullptr;
        // The clown's dressing counts as optional here, as a level with a body part's tag would.
        popup->placingStepTag = "Moustache";
        PlacingStep* placing = PlayUpToPlacing(steps);
        if (!placing || !RunUntil([&] { return popup->IsShown(); }, 60 * 3)) return nullptr;
        // An interstitial may come with the step change.
        RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10);
        world_->RunFor(0.5f);
        return placing;
    }
    engine::GameObject* Button(TryPlaceStepPopup* p, const char* name) {
        return p->popup->GetTransform()->Find(std::string("Panel/") + name)->GetGameObject();
    }
    Game::Steps* Steps() { return GameManager::inst->GetSteps(); }
};

TEST_F(TryStepScenario, SkippingTheOfferSkipsTheStepWithoutItsCheer) {
    TryPlaceStepPopup* popup = nullptr;
    PlacingStep* placing = UpToTheOffer(popup);
    ASSERT_NE(placing, nullptr);
    EXPECT_EQ(popup->CurrentStep(), placing);
    Shot("try_step_popup.png", [](const engine::Image& img) {
        // The cream panel over the dimmed level.
        const Rgb panel = PixelAt(img, img.width / 6, img.height / 2);
        EXPECT_GT(panel.r + panel.g + panel.b, 650);
    });
    Tap(Button(popup, "Skip")->GetTransform());
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(placing->isShowEmoji);
    ASSERT_TRUE(RunUntil([&] { return Steps()->GetCurrentStep() != placing; }, 60 * 5));
    // No video was asked for (an interstitial may come with the step change).
    const auto& ad = engine::PublisherSdk::Instance().CurrentAdvert();
    EXPECT_FALSE(ad && ad->placement == "trybody");
}

TEST_F(TryStepScenario, AWatchedVideoLetsThePlayerDoTheStep) {
    TryPlaceStepPopup* popup = nullptr;
    PlacingStep* placing = UpToTheOffer(popup);
    ASSERT_NE(placing, nullptr);
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    Tap(Button(popup, "Try")->GetTransform());
    // A second tap while the video plays asks for nothing more.
    Tap(Button(popup, "Try")->GetTransform());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(sdk.CurrentAdvert()->placement, "trybody");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 15));
    Frames(3);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(Steps()->GetCurrentStep(), placing);
    EXPECT_TRUE(placing->isShowEmoji);
    EXPECT_FALSE(sdk.IsAdvertShowing()) << "one video for two taps";
}

TEST_F(TryStepScenario, AVideoThatBreaksOffSkipsTheStepAsRefusingDoes) {
    TryPlaceStepPopup* popup = nullptr;
    PlacingStep* placing = UpToTheOffer(popup);
    ASSERT_NE(placing, nullptr);
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::ClosedEarly;
    Tap(Button(popup, "Try")->GetTransform());
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 15));
    Frames(3);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(placing->isShowEmoji);
    ASSERT_TRUE(RunUntil([&] { return Steps()->GetCurrentStep() != placing; }, 60 * 5));
}

}  // namespace

// The try-a-step offer on the clown's body parts, the optional placing step after its head is dressed:
// skipped, tried with a video and done, or skipped by a video that breaks off.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/items/ModelItem.h"
#include "game/stage/SnapReceiver.h"
#include "platform/sdk/PublisherSdk.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PlacingStep.h"
#include "tests/e2e/decorating/DecoratingScenario.h"
#include "ui/TryPlaceStepPopup.h"

using Game::GameManager;

namespace {

class TryStepScenario : public DecoratingScenario {
protected:
    TryStepScenario() : DecoratingScenario("trystep", "clown") {}

    // Carries the strip's first item that has a free socket of its tag onto it; false when none.
    bool PutOnOne(PlacingStep* step) {
        ModelSelector* selector = step->modelSelector.Get();
        ItemsFiller* strip = selector ? selector->selector.Get() : nullptr;
        if (!strip) return false;
        for (auto& w : strip->GetWidgets()) {
            auto* item = w ? dynamic_cast<ModelItem*>(w->GetItem()) : nullptr;
            if (!item) continue;
            for (SnapReceiver* r : step->GetRoot()->GetComponentsInChildren<SnapReceiver>(true))
                if (r->snapTag == item->tag && !r->isTaken() && r->GetGameObject()->IsActiveInHierarchy()) {
                    PullOntoSocket(selector, strip, item->GetShortName(), r);
                    world_->RunFor(0.5f);
                    return r->isTaken();
                }
        }
        return false;
    }

    // Plays up to the body parts, where the offer comes up; the head's dressing before them asks nothing.
    PlacingStep* UpToTheOffer(TryPlaceStepPopup*& popup) {
        Game::Steps* steps = WaitForPlaying("clown");
        if (!steps) return nullptr;
        popup = engine::FindObjectOfType<TryPlaceStepPopup>();
        PlacingStep* head = PlayUpToPlacing(steps);
        if (!popup || !head) return nullptr;
        EXPECT_FALSE(popup->IsShown()) << "the head's dressing is not optional";
        world_->RunFor(3.5f);
        if (!PutOnOne(head)) return nullptr;
        auto* clearNext = head->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        if (!clearNext || !RunUntil([&] { return clearNext->next->IsActiveInHierarchy(); }, 60 * 5))
            return nullptr;
        world_->RunFor(0.5f);
        Tap(CentreOf(clearNext->next.Get()));
        PlacingStep* body = nullptr;
        RunUntil(
            [&] {
                body = dynamic_cast<PlacingStep*>(steps->GetCurrentStep());
                return body && body != head;
            },
            60 * 5);
        if (!body || body == head || !RunUntil([&] { return popup->IsShown(); }, 60 * 3)) return nullptr;
        // An interstitial may come with the step change.
        RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10);
        world_->RunFor(0.5f);
        return body;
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
    EXPECT_TRUE(placing->hasTag("Body"));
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
    // The body part goes on its socket and the step is done.
    world_->RunFor(3.f);
    ASSERT_TRUE(PutOnOne(placing));
    EXPECT_FLOAT_EQ(placing->GetProgression(), 1.f);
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

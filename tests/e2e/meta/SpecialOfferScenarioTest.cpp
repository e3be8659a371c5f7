// The special offer over the show of the finished knight, the eighth level, played headless on the real
// content by drags: the show waits while the offer stands, a bundle is taken for one video, the offer is
// declined, and it never comes on a level the content does not name.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/input/Draggable.h"
#include "game/items/BrushItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/clay/BakeClayStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/clay/ClayFixture.h"
#include "ui/SpecialOfferPopup.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

class SpecialOfferScenario : public ClayScenario {
protected:
    SpecialOfferScenario() : ClayScenario("knight") { RemoteConfigHelper::ResetForTests(); }
    ~SpecialOfferScenario() override {
        SpecialOfferPopup::OffersIndex = 0;
        RemoteConfigHelper::ResetForTests();
        engine::PublisherSdk::ResetInstance();
    }

    // A player this many levels in, with the remote offer index set, plays the knight up to its show.
    Game::ShowStep* UpToTheShow(int levelsPlayed, int offerIndex) {
        engine::PlayerPrefs::SetInt("lev", levelsPlayed);
        engine::PlayerPrefs::SetInt("Coin", 40);
        engine::PlayerPrefs::Save();
        engine::SdkSettings s;
        s.remoteConfigPath = (dataDir_ / "remote_config.json").string();
        std::ofstream(s.remoteConfigPath) << "{\"specialoffer\": " << offerIndex << "}";
        engine::PublisherSdk::ResetInstance(s);
        Game::Steps* steps = StartLevel();
        if (!steps) return nullptr;
        EXPECT_EQ(SpecialOfferPopup::OffersIndex, offerIndex);
        auto* molding = dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep());
        if (!molding) return nullptr;
        MoldUntilDone(molding);
        PressNext(molding);
        auto* bake = WaitForStep<BakeClayStep>(steps);
        if (!bake || !IntoTheOven(bake)) return nullptr;
        auto* painting = WaitForStep<PaintingStep>(steps, 60 * 8);
        if (!painting) return nullptr;
        Paint(painting);
        auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
        if (!show || !RunUntil([&] { return show->clearAndNext->IsActiveSelf(); }, 60 * 6)) return nullptr;
        WaitUnpaused();
        popup_ = engine::FindObjectOfType<SpecialOfferPopup>();
        return popup_ ? show : nullptr;
    }
    bool IntoTheOven(BakeClayStep* bake) {
        engine::Transform* piece = bake->GetModelRoot();
        if (!piece || !RunUntil([&] { return piece->GetComponent<Draggable>() != nullptr; }, 60 * 5))
            return false;
        Frames(2);
        engine::Camera* cam = engine::Camera::Main();
        const Vec3 from = cam->WorldToScreenPoint(piece->GetPosition());
        const Vec3 to = cam->WorldToScreenPoint(bake->GetTransform()->TransformPoint(bake->ovenPoint));
        DragLine(Vec2(from.x, from.y), Vec2(to.x, to.y), 40);
        return true;
    }
    void Paint(PaintingStep* painting) {
        world_->RunFor(3.5f);
        ItemsFiller* strip = painting->filler.Get();
        if (!strip || strip->GetWidgets().size() < 2) return;
        Tap(CentreOf(strip->GetWidgets()[1]->GetGameObject()));
        Frames(10);
        const Vec2 c = Screen() * 0.5f;
        const float half = Screen().y * 0.25f;
        for (int i = 0; i < 10 && painting->GetProgression() < 1.f; ++i) {
            std::vector<Vec2> path(70, c);
            for (int r = 0; r <= 10; ++r)
                for (int k = 0; k <= 24; ++k) {
                    const float t = static_cast<float>(k) / 24.f;
                    path.push_back(Vec2(c.x + ((r % 2 == 0) ? (t * 2.f - 1.f) : (1.f - t * 2.f)) * half,
                                        c.y + (static_cast<float>(r) / 10.f * 2.f - 1.f) * half));
                }
            Drag(path);
            Frames(2);
        }
    }
    void TapButton(engine::Component* c) { Tap(CentreOf(c->GetGameObject())); }
    bool LevelEnded() {
        GameManager* gm = GameManager::inst;
        return RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10);
    }

    SpecialOfferPopup* popup_ = nullptr;
};

TEST_F(SpecialOfferScenario, TheShowWaitsWhileTheBundleIsTakenForOneVideoThenGoesOn) {
    Game::ShowStep* show = UpToTheShow(7, 1);
    ASSERT_NE(show, nullptr);
    SpecialOfferPopup* offer = popup_;
    EXPECT_FALSE(offer->IsOpen()) << "nothing before the player is done";
    PressNext(show);
    ASSERT_TRUE(offer->IsOpen());
    // The first remote set's first offer, in the first layout: coins, a tool, and coins with a brush.
    EXPECT_TRUE(offer->group1->IsActiveSelf());
    EXPECT_FALSE(offer->group2->IsActiveSelf());
    EXPECT_FALSE(offer->group3->IsActiveSelf());
    BrushItem* brush = offer->currentOffer.brushReward.Get();
    ASSERT_NE(brush, nullptr);
    const int bundleCoins = offer->currentOffer.coinBundleReward.quantity;
    EXPECT_GT(bundleCoins, 0);
    EXPECT_NE(offer->group1BundleCoinReward->GetText().find(std::to_string(bundleCoins)), std::string::npos);
    EXPECT_FALSE(offer->looseIt->IsActiveSelf()) << "no way out at first";
    // The show holds: the level does not end under the offer.
    world_->RunFor(offer->looseItDelay + 0.5f);
    EXPECT_TRUE(offer->looseIt->IsActiveSelf());
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::Playing);

    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    UnlockManager* unlocks = UnlockManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    const std::string id = brush->GetShortName();
    // A brush the player does not have yet.
    ASSERT_EQ(engine::PlayerPrefs::GetInt(id, 0), UnlockManager::itemLockedSaveValue);
    std::vector<std::string> given;
    // The strip sells this brush, so giving it is a purchase.
    auto token = UnlockManager::OnPurchased.Add([&](std::string got) { given.push_back(got); });
    TapButton(offer->takeGroup1Bundle.Get());
    // A second tap while the video plays asks for no second one.
    TapButton(offer->takeGroup1Bundle.Get());
    ASSERT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(sdk.CurrentAdvert()->placement, "takeoffer");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 15));
    ASSERT_TRUE(LevelEnded()) << "the show goes on once the offer has closed";
    EXPECT_FALSE(offer->IsOpen());
    ASSERT_TRUE(
        RunUntil([&] { return CurrencyCounter::GetCurrency(Currency::Coin) >= 40 + bundleCoins; }, 60 * 6));
    world_->RunFor(1.f);
    UnlockManager::OnPurchased.Remove(token);
    // The bundle's coins and its brush, given once and saved.
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 40 + bundleCoins);
    EXPECT_EQ(given, std::vector<std::string>{id});
    EXPECT_TRUE(unlocks->isPurchased(id));
    EXPECT_GE(engine::PlayerPrefs::GetInt(id, 0), UnlockManager::itemUnlockedSaveValue);
}

TEST_F(SpecialOfferScenario, DeclinedTheOfferPaysNothingAndTheLevelGoesOn) {
    Game::ShowStep* show = UpToTheShow(7, 1);
    ASSERT_NE(show, nullptr);
    SpecialOfferPopup* offer = popup_;
    PressNext(show);
    ASSERT_TRUE(offer->IsOpen());
    std::vector<std::string> given;
    // The strip sells this brush, so giving it is a purchase.
    auto token = UnlockManager::OnPurchased.Add([&](std::string got) { given.push_back(got); });
    world_->RunFor(offer->looseItDelay + 0.5f);
    Tap(CentreOf(offer->looseIt.Get()));
    ASSERT_TRUE(LevelEnded());
    world_->RunFor(1.f);
    UnlockManager::OnUnlocked.Remove(token);
    EXPECT_FALSE(offer->IsOpen());
    const auto& ad = engine::PublisherSdk::Instance().CurrentAdvert();
    EXPECT_FALSE(ad && ad->placement == "takeoffer") << "no video asked for";
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 40);
    EXPECT_TRUE(given.empty());
}

// The show of a level the content does not name, or with the remote index off, goes straight on.
struct NoOffer {
    int levelsPlayed;
    int offerIndex;
};
class NoOfferScenario : public SpecialOfferScenario, public ::testing::WithParamInterface<NoOffer> {};

TEST_P(NoOfferScenario, TheShowEndsTheLevelWithoutTheOffer) {
    Game::ShowStep* show = UpToTheShow(GetParam().levelsPlayed, GetParam().offerIndex);
    ASSERT_NE(show, nullptr);
    PressNext(show);
    EXPECT_FALSE(popup_->IsOpen());
    ASSERT_TRUE(LevelEnded());
    EXPECT_FALSE(popup_->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Shows, NoOfferScenario, ::testing::Values(NoOffer{6, 1}, NoOffer{7, 0}));

}  // namespace

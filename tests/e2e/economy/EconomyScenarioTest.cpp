// The economy played headless on the shipped content: a level's reward paid through the reward queue with
// its floating text and coins flying into the counter, an item bought with coins, studio upgrades bought
// through the HUD (free, with coins, with a rewarded video that pays and one that fails), and what is
// saved on disk at each stage.

#include <gtest/gtest.h>

#include "game/flow/EconomySeams.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/io/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/helpers/FloatingTextComponent.h"
#include "foundation/helpers/ParticlesAttractor.h"
#include "foundation/text/TextManager.h"
#include "game/stage/Shop.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdManager.h"
#include "services/skills/Skills.h"
#include "tests/e2e/economy/EconomyFixture.h"

using economy_test::SavedInt;
using economy_test::SavedString;
using Game::GameManager;

namespace {

// The texts the floating-text pool shows right now.
std::vector<std::string> ShownTexts() {
    std::vector<std::string> out;
    FloatingText* ft = FloatingText::instance.Get();
    if (!ft) return out;
    for (const auto& pool : ft->objectPool)
        for (const auto& c : pool.component)
            if (FloatingTextComponent* f = c.Get(); f && f->GetGameObject()->IsActiveInHierarchy() && f->text)
                out.push_back(f->text->GetText());
    return out;
}
bool Showing(const std::string& text) {
    const auto shown = ShownTexts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}
// The studio screen's upgrade buttons, reached from the menu.
const std::string kUpgrades = "UI/Screens/Shop/Upgrades/";

int SkillLevel(SkillType t) {
    Skills* s = GameManager::inst->skills.Get();
    return s && s->GetSavedSkill(t) ? s->GetSavedSkill(t)->level : -1;
}

class EconomyScenario : public ::testing::Test {
protected:
    EconomyScenario() : dir_(economy_test::FreshDir("economy_e2e")), game_(dir_) {}
    ~EconomyScenario() override { std::filesystem::remove_all(dir_); }

    // Ends the level as its last step does and follows the payment until the queue is idle.
    struct Payment {
        std::vector<int> shown;  // the counter's figure, frame by frame
        bool textSeen = false;
        bool particlesSeen = false;
    };
    Payment EndLevelAndWatchPayment(const std::string& expectedText) {
        Payment p;
        CurrencyCounter* counter = CurrencyCounter::FindCounter(Currency::Coin);
        GameManager::inst->SetState(GameManager::State::EndOfGame, false, true);
        Game::QueueLevelReward(GameManager::inst);
        for (int i = 0; i < 60 * 10 && (i < 2 || Rewarder::Instance()->isBusy()); ++i) {
            game_.Frame();
            p.shown.push_back(counter->GetValue(false));
            p.textSeen = p.textSeen || Showing(expectedText);
            if (auto* a = counter->particlesAttractor.Get();
                a && a->IsEnabled() && a->emitter && a->emitter->GetParticleCount() > 0)
                p.particlesSeen = true;
        }
        return p;
    }

    std::filesystem::path dir_;
    economy_test::Game game_;
};

TEST_F(EconomyScenario, RewardPurchasesAndUpgradesMoveTheCoinsAndAreSavedAtEachStage) {
    ASSERT_TRUE(game_.Boot());
    // The start scene's text manager resolves the game's keys.
    EXPECT_EQ(Brae::Txt::TextManager::T("rewardformatting", "global"), "+{0}");
    CurrencyCounter* counter = CurrencyCounter::FindCounter(Currency::Coin);
    EXPECT_EQ(counter->GetValue(false), 0);
    EXPECT_EQ(counter->value->GetText(), "0");

    // The level's reward: queued and journaled at once, then paid coin by coin into the counter.
    const Payment pay = EndLevelAndWatchPayment("+100");
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    // The end of the level was an interstitial opportunity too.
    ASSERT_TRUE(game_.RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    EXPECT_TRUE(pay.textSeen) << "no floating text with the amount";
    EXPECT_TRUE(pay.particlesSeen) << "no coins flew";
    EXPECT_TRUE(std::is_sorted(pay.shown.begin(), pay.shown.end())) << "the counter went down while paid";
    EXPECT_TRUE(std::any_of(pay.shown.begin(), pay.shown.end(), [](int v) { return v > 0 && v < 100; }))
        << "the coins did not land one by one";
    EXPECT_EQ(counter->GetValue(false), 100);
    EXPECT_EQ(counter->value->GetText(), "100");
    EXPECT_EQ(SavedInt("Coin"), 100);
    EXPECT_EQ(SavedString(Rewarder::kPendingKey), "");
    EXPECT_EQ(SavedInt(CurrencyCounter::InFlightKey(Currency::Coin), 0), 0);

    // A colour of the painting strip bought with coins.
    std::vector<std::string> purchased;
    auto token = AdManager::OnPurchased.Add([&](std::string id) { purchased.push_back(id); });
    bool bought = false;
    AdManager::BuyIntent("black", [&] { bought = true; }, {});
    EXPECT_TRUE(bought);
    EXPECT_EQ(counter->GetValue(false), 70);
    EXPECT_EQ(SavedInt("Coin"), 70);
    EXPECT_EQ(SavedInt("black"), UnlockManager::itemPurchasedSaveValue);

    // The end screen shows no upgrade buttons; the studio screen is opened from the menu.
    engine::Transform* screens = engine::GameObject::Find("UI/Screens")->GetTransform();
    ASSERT_NE(screens->Find("Shop"), nullptr);
    engine::GameObject* studioScreen = screens->Find("Shop")->GetGameObject();
    EXPECT_FALSE(studioScreen->IsActiveInHierarchy());
    game_.Tap(kUpgrades + "Shop");
    EXPECT_EQ(SkillLevel(SkillType::Shop), 0) << "an upgrade hidden behind the end screen took the tap";
    GameManager::inst->GoToMenu();
    // The menu may open behind an interstitial; the player taps once it has gone.
    ASSERT_TRUE(game_.RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    game_.Tap("UI/Screens/Menu/Studio");
    ASSERT_TRUE(game_.RunUntil([] { return GameManager::inst->GetState() == GameManager::State::Shop; }, 60));
    ASSERT_TRUE(game_.RunUntil([&] { return studioScreen->IsActiveInHierarchy(); }, 60));

    // The studio opens at level 2: before, a tap on an upgrade buys nothing.
    game_.Tap(kUpgrades + "Shop");
    EXPECT_EQ(SkillLevel(SkillType::Shop), 0);
    EXPECT_EQ(
        engine::GameObject::Find(kUpgrades + "Shop/Lock/Timed")->GetComponent<engine::ui::Text>()->GetText(),
        "UNLOCKS AT LEVEL 3");
    GameManager::inst->MoveToNextLevel(false);
    GameManager::inst->MoveToNextLevel(false);
    EXPECT_EQ(SavedInt("shop_2"), UnlockManager::itemUnlockedSaveValue);

    // The studio's decoration: the first level is free, the second costs 60 coins; the studio shows them.
    game_.Tap(kUpgrades + "Shop");
    EXPECT_EQ(SkillLevel(SkillType::Shop), 1);
    EXPECT_EQ(SavedInt("s_Shop"), 1);
    EXPECT_EQ(counter->GetValue(false), 70);
    ASSERT_TRUE(game_.RunUntil([] { return !GameManager::inst->GetShop()->isUpgrading(); }, 60 * 8));
    Shop* studio = GameManager::inst->GetShop();
    ASSERT_GE(studio->visualUpgrades.size(), 3u);
    engine::GameObject* plant = studio->visualUpgrades[1].toActivate.at(0).Get();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->GetName(), "Plant");
    EXPECT_TRUE(plant->IsActiveSelf());
    game_.Tap(kUpgrades + "Shop");
    EXPECT_EQ(SkillLevel(SkillType::Shop), 2);
    EXPECT_EQ(counter->GetValue(false), 10);
    EXPECT_EQ(SavedInt("Coin"), 10);
    EXPECT_EQ(SavedInt("shop_3"), UnlockManager::itemPurchasedSaveValue);
    EXPECT_EQ(SavedInt("s_Shop"), 2);
    ASSERT_TRUE(game_.RunUntil([] { return !GameManager::inst->GetShop()->isUpgrading(); }, 60 * 8));
    EXPECT_TRUE(plant->IsActiveSelf());
    EXPECT_TRUE(studio->visualUpgrades[2].toActivate.at(0)->IsActiveSelf());
    {
        // The rug shows in a soft hue of its own.
        engine::GameObject* rug = studio->visualUpgrades[2].toActivate.at(0).Get();
        const engine::Color c = rug->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor("_Color");
        float h = 0, s = 0, v = 0;
        engine::Colors::RGBToHSV(c, h, s, v);
        EXPECT_GE(s, 0.34f) << rug->GetName();
        EXPECT_LE(s, 0.56f);
        EXPECT_GE(v, 0.74f);
        EXPECT_LE(v, 0.91f);
    }
    EXPECT_FALSE(studio->visualUpgrades[3].toActivate.at(0)->IsActiveSelf());

    // The launcher's second level is sold for a rewarded video; the stand-in pays it.
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    game_.Tap(kUpgrades + "Canon");
    EXPECT_EQ(SkillLevel(SkillType::Canon), 1);
    game_.Tap(kUpgrades + "Canon");
    EXPECT_TRUE(sdk.IsAdvertShowing());
    EXPECT_EQ(SkillLevel(SkillType::Canon), 1) << "upgraded before the video ended";
    ASSERT_TRUE(game_.RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    game_.Frame();
    EXPECT_EQ(SkillLevel(SkillType::Canon), 2);
    EXPECT_EQ(SavedInt("s_Canon"), 2);
    EXPECT_EQ(SavedInt("canon_3"), UnlockManager::itemPurchasedSaveValue);
    EXPECT_EQ(counter->GetValue(false), 10);

    // Earnings' second level is a video too; this one fails: nothing is bought, the player is told.
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Failed;
    game_.Tap(kUpgrades + "OfflineGains");
    EXPECT_EQ(SkillLevel(SkillType::OfflineGains), 1);
    game_.Tap(kUpgrades + "OfflineGains");
    bool told = false;
    ASSERT_TRUE(game_.RunUntil(
        [&] {
            told = told || Showing("No video available right now");
            return told && !sdk.IsAdvertShowing();
        },
        60 * 10));
    EXPECT_EQ(SkillLevel(SkillType::OfflineGains), 1);
    EXPECT_EQ(SavedInt("s_OfflineGains"), 1);
    EXPECT_NE(SavedInt("offlinegains_3", 0), UnlockManager::itemPurchasedSaveValue);

    // The next decoration costs 150: refused with the lack-of-coins text, nothing spent.
    game_.Tap(kUpgrades + "Shop");
    EXPECT_TRUE(Showing("Not enough coins!"));
    EXPECT_EQ(SkillLevel(SkillType::Shop), 2);
    EXPECT_EQ(SavedInt("Coin"), 10);
    EXPECT_EQ(purchased, (std::vector<std::string>{"black", "shop_3", "canon_3"}));
    AdManager::OnPurchased.Remove(token);

    // Back to the menu: the studio screen goes away with its buttons.
    game_.Tap("UI/Screens/Shop/Back");
    ASSERT_TRUE(game_.RunUntil([] { return GameManager::inst->GetState() == GameManager::State::Menu; }, 60));
    EXPECT_FALSE(studioScreen->IsActiveInHierarchy());
}

}  // namespace

namespace {

// The counter's corner of the screen, as drawn (top right of a 540 x 960 frame).
std::vector<engine::Color32> CounterPixels(engine::Display* d) {
    std::vector<engine::Color32> out;
    auto tex = d->ReadPixels();
    if (!tex) return out;
    for (int y = 860; y < 930; ++y)
        for (int x = 330; x < 525; ++x)
            out.push_back(tex->GetPixel32(x, y));
    return out;
}
int Differing(const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
    int n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
    return n;
}

TEST(EconomyOnScreen, TheCounterRisesOnARewardAndFallsOnAPurchase) {
    const auto dir = economy_test::FreshDir("economy_shot");
    {
        economy_test::Game game(dir, true);
        ASSERT_TRUE(game.Boot());
        engine::Display* d = game.GetDisplay();
        const char* keep = std::getenv("ECONOMY_E2E_SHOTS");
        auto shot = [&](const char* name) {
            if (keep) d->SaveScreenshot(std::string(keep) + "/" + name + ".png");
        };
        CurrencyCounter* counter = CurrencyCounter::FindCounter(Currency::Coin);
        const auto before = CounterPixels(d);
        shot("0_before");
        GameManager::inst->SetState(GameManager::State::EndOfGame, false, true);
        Game::QueueLevelReward(GameManager::inst);
        game.Frames(20);
        shot("1_amount");
        // The coins are drawn on their way: the same moment drawn without their quads differs in many
        // coin-gold pixels.
        Brae::Effects::ParticlesAttractor* attractor = counter->particlesAttractor.Get();
        ASSERT_NE(attractor, nullptr);
        const auto inFlight = [&] {
            engine::ParticleSystem* e = attractor->emitter.Get();
            return e && e->GetParticleCount() > 0;
        };
        ASSERT_TRUE(game.RunUntil(inFlight, 60 * 8));
        game.Frames(15);
        ASSERT_TRUE(inFlight());
        auto* quads = attractor->emitter->GetComponent<engine::ParticleSystemRenderer>();
        ASSERT_NE(quads, nullptr);
        const auto with = d->ReadPixels();
        shot("2_coins_flying");
        quads->SetEnabled(false);
        game.Redraw();
        const auto without = d->ReadPixels();
        quads->SetEnabled(true);
        ASSERT_TRUE(with && without);
        int coinPixels = 0;
        for (int y = 0; y < with->GetHeight(); ++y)
            for (int x = 0; x < with->GetWidth(); ++x) {
                const engine::Color32 a = with->GetPixel32(x, y), b = without->GetPixel32(x, y);
                const bool gold = a.r > 150 && a.g > 90 && a.b < 120;
                coinPixels += gold && (a.r != b.r || a.g != b.g || a.b != b.b);
            }
        printf("coin pixels in flight: %d\n", coinPixels);
        EXPECT_GT(coinPixels, 1000) << "the flying coins are not drawn";
        // Each coin shows where it is, in front of the scene (the piece and the stage hide none).
        std::vector<engine::Particle> coins;
        attractor->emitter->GetParticles(coins);
        auto* fx = counter->particlesCam.Get();
        ASSERT_NE(fx, nullptr);
        int shown = 0, onScreen = 0;
        for (const engine::Particle& p : coins) {
            const engine::Vec3 at = fx->WorldToScreenPoint(attractor->emitter->ToWorld(p.position));
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            if (x < 0 || y < 0 || x >= with->GetWidth() || y >= with->GetHeight()) continue;
            ++onScreen;
            const engine::Color32 a = with->GetPixel32(x, y), b = without->GetPixel32(x, y);
            shown += a.r != b.r || a.g != b.g || a.b != b.b;
        }
        ASSERT_GT(onScreen, 10);
        EXPECT_GE(shown * 10, onScreen * 9) << shown << " of " << onScreen << " coins on screen are drawn";
        ASSERT_TRUE(game.RunUntil([&] { return counter->GetValue(false) > 20; }, 60 * 5));
        ASSERT_TRUE(game.RunUntil([] { return !Rewarder::Instance()->isBusy(); }, 60 * 10));
        game.Frames(30);
        const auto rewarded = CounterPixels(d);
        shot("3_rewarded");
        EXPECT_EQ(counter->value->GetText(), "100");
        EXPECT_GT(Differing(before, rewarded), 50) << "the counter looks the same after the reward";
        AdManager::BuyIntent("black", {}, {});
        game.Frames(30);
        const auto spent = CounterPixels(d);
        shot("4_bought");
        EXPECT_EQ(counter->value->GetText(), "70");
        EXPECT_GT(Differing(rewarded, spent), 50) << "the counter looks the same after the purchase";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

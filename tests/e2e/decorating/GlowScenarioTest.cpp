// The robot level dressed with its glow eye: the final show turns into the glow view, whose light
// buttons fade the piece's other accessories to night and back while the eye keeps its own light.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraGlow.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/items/ModelItemWidget.h"
#include "services/ads/AdManager.h"
#include "services/unlocks/UnlockManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/GlowNailLight.h"
#include "steps/decorating/PostProcessLayer.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "tests/e2e/decorating/DecoratingScenario.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

// Plays the robot level headless up to dressing, then checks the glow eye's two sides: buying it
// with coins, and the light switch that the final show gains once it is on the piece. Each test
// starts from UpToDressing, sets a known coin balance, then drives the game by taps, drags, keys
// or a direct purchase call. Results are read back from static state such as GlowDataManager,
// CurrencyCounter and the unlocks. Steps must come in play order, since the show is reached by
// tapping Next in the placing step.
class GlowScenario : public DecoratingScenario {
protected:
    GlowScenario() : DecoratingScenario("glow", "robot") {}

    // A reference that is empty or whose object is gone counts as not shown, so a false result
    // does not prove the object still exists.
    static bool Shown(const engine::Ref<engine::GameObject>& go) {
        return go.Get() && go->IsActiveInHierarchy();
    }
    // The robot played up to dressing, with the strip filled.
    PlacingStep* UpToDressing(Game::Steps*& steps) {
        // The steps pointer is handed back through the parameter and is null when the level did
        // not start; the placing step is then null too, so callers need to check only the return
        // value.
        steps = WaitForPlaying("robot");
        PlacingStep* placing = steps ? PlayUpToPlacing(steps) : nullptr;
        // The wait lets an interstitial from the step change pass before the test sends its first
        // input.
        if (placing) world_->RunFor(3.5f);
        return placing;
    }
    // Sets the balance rather than adding to it: after GiveCoins(cost - 1), a call with cost + 7
    // leaves exactly cost + 7. The tests' exact balance checks rely on this.
    static void GiveCoins(int coins) { CurrencyCounter::SetCurrency(Currency::Coin, coins, true, true); }
    // The glow eye is sold for coins: the strip asks for them before it lets the eye go.
    static int GlowEyeCost() {
        UnlockManager* unlocks = UnlockManager::Instance();
        // Gives 0 without an unlock manager, so a test that depends on a real price has to check
        // that the cost is above zero.
        return unlocks ? UnlockManager::CoinCost(unlocks->GetPricing("robot_eye_level_robotglow").amount) : 0;
    }
    static engine::Color ColourOf(engine::GameObject* placed) {
        // Reads the first renderer found under the model. The model must have one with a material,
        // as both are used unchecked.
        engine::Renderer* r = placed->GetComponentInChildren<engine::Renderer>(false);
        return r->GetMaterial()->GetColor("_Color");
    }
};

TEST_F(GlowScenario, AGlowEyeOnTheRobotLetsTheShowTurnTheLightOffAndOn) {
    Game::Steps* steps = nullptr;
    PlacingStep* placing = UpToDressing(steps);
    ASSERT_NE(placing, nullptr);
    ModelSelector* selector = placing->modelSelector.Get();
    ItemsFiller* strip = selector->selector.Get();

    // The glow eye belongs to this level, so the strip offers it, on its glowing ground.
    auto* glowWidget = dynamic_cast<ModelItemWidget*>(WidgetNamed(strip, "robot_eye_level_robotglow"));
    ASSERT_NE(glowWidget, nullptr);
    ASSERT_TRUE(glowWidget->GlowBg.Get());
    EXPECT_TRUE(glowWidget->GlowBg->GetGameObject()->IsActiveSelf());
    // The plain eye is the contrast: a glowing ground shown on every widget would pass the check
    // above but fail here.
    EXPECT_FALSE(dynamic_cast<ModelItemWidget*>(WidgetNamed(strip, "robot_eye_round"))
                     ->GlowBg->GetGameObject()
                     ->IsActiveSelf());

    SnapReceiver* eye = Socket(placing, "Snap_EyeR");
    SnapReceiver* antenna = Socket(placing, "Snap_Antenna");
    GiveCoins(GlowEyeCost());
    PullOntoSocket(selector, strip, "robot_eye_level_robotglow", eye);
    PullOntoSocket(selector, strip, "antenna_ball", antenna);
    // Both sockets must be taken before the models are read from them, since the rest of the test
    // works on those two objects.
    ASSERT_TRUE(eye->isTaken());
    ASSERT_TRUE(antenna->isTaken());
    engine::GameObject* antennaModel = antenna->GetTakenBy();
    engine::GameObject* eyeModel = eye->GetTakenBy();
    // Copied while the light is still on, because the fade changes the colour read from this same
    // model later.
    const engine::Color day = ColourOf(antennaModel);

    Tap(CentreOf(placing->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
    auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->IsGlowView());
    world_->RunFor(0.5f);
    EXPECT_TRUE(GlowDataManager::haveGlowItem);
    EXPECT_TRUE(Shown(show->night_btn)) << "the light is on: the switch offers the dark";
    EXPECT_FALSE(Shown(show->day_btn));
    EXPECT_NE(antennaModel->GetComponentInChildren<GlowNailLight>(), nullptr) << "a plain accessory darkens";
    EXPECT_EQ(eyeModel->GetComponentInChildren<GlowNailLight>(), nullptr) << "the glow eye keeps its light";
    auto* clearNext = show->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_TRUE(clearNext->next.Get());
    EXPECT_TRUE(clearNext->next->IsActiveInHierarchy()) << "only Next ends the glow show";
    world_->RunFor(4.f);
    EXPECT_EQ(steps->GetCurrentStep(), show) << "no automatic move on";

    // The show's camera glows only in the dark.
    auto* layer = show->GetGameObject()->GetComponentInChildren<PostProcessLayer>(true);
    ASSERT_NE(layer, nullptr);
    // The glow is looked up by the camera's instance id; a null result means no glow is registered
    // for that camera.
    const int64_t showCam = layer->GetComponent<engine::Camera>()->GetInstanceID();
    EXPECT_EQ(engine::CameraGlow::Find(showCam), nullptr);

    // Lights off: the antenna fades to its night colour.
    Tap(CentreOf(show->night_btn.Get()));
    Frame();
    EXPECT_NE(engine::CameraGlow::Find(showCam), nullptr) << "the dark show glows";
    EXPECT_FALSE(GlowDataManager::isOnLight);
    EXPECT_TRUE(Shown(show->day_btn));
    EXPECT_FALSE(Shown(show->night_btn));
    // Lets the fade finish, as an earlier reading could catch a colour between day and night.
    world_->RunFor(0.6f);
    const engine::Color night = ColourOf(antennaModel);
    // Compares the brightest channels, whatever the hue: with a day maximum of 0.9, the night
    // maximum must stay below 0.324.
    EXPECT_LT(std::max({night.r, night.g, night.b}), 0.36f * std::max({day.r, day.g, day.b}));
    EXPECT_GT(night.b, night.r) << "the same hue, only darker and greyer";
    UIManager* ui = UIManager::inst;
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->StepUI.Get(), nullptr);
    EXPECT_FALSE(ui->StepUI->GetGameObject()->IsActiveInHierarchy());

    // Lights on again: back to the day colour.
    Tap(CentreOf(show->day_btn.Get()));
    EXPECT_TRUE(GlowDataManager::isOnLight);
    EXPECT_EQ(engine::CameraGlow::Find(showCam), nullptr);
    world_->RunFor(0.6f);
    EXPECT_NEAR(ColourOf(antennaModel).r, day.r, 0.01f);
    EXPECT_TRUE(Shown(show->night_btn));
    EXPECT_TRUE(ui->StepUI->GetGameObject()->IsActiveInHierarchy());

    Tap(CentreOf(clearNext->next.Get()));
    ASSERT_TRUE(
        RunUntil([&] { return GameManager::inst->GetState() != GameManager::State::Playing; }, 60 * 10));
    // Leaving Playing is not enough here: the level has to finish normally, whereas the back key
    // test accepts any other state.
    EXPECT_EQ(GameManager::inst->GetState(), GameManager::State::EndOfGame);
}

TEST_F(GlowScenario, TheBackKeyInTheDarkLeavesTheLevelWithTheLightOn) {
    Game::Steps* steps = nullptr;
    PlacingStep* placing = UpToDressing(steps);
    ASSERT_NE(placing, nullptr);
    ModelSelector* selector = placing->modelSelector.Get();
    GiveCoins(GlowEyeCost());
    // The left socket is used here and the right one in the test above, so the glow view is shown
    // to work from either eye.
    PullOntoSocket(selector, selector->selector.Get(), "robot_eye_level_robotglow",
                   Socket(placing, "Snap_EyeL"));
    Tap(CentreOf(placing->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
    auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->IsGlowView());
    world_->RunFor(3.5f);  // the step change may show an interstitial, which takes the key first
    Tap(CentreOf(show->night_btn.Get()));
    // Without the dark established first, finding the light on after the back key would prove
    // nothing.
    ASSERT_FALSE(GlowDataManager::isOnLight);

    // The references are copied before the key is pressed because leaving may destroy the show; a
    // copied reference can still be asked about its object then, while reading through the show
    // pointer could not be relied on.
    const engine::Ref<engine::GameObject> night = show->night_btn, day = show->day_btn;
    Feed().KeyDown(engine::Key::Escape);
    // A frame between press and release lets the game see the key held down before it goes up.
    Frame();
    Feed().KeyUp(engine::Key::Escape);
    Frame();
    // The flag is static, so a dark left behind here would outlast the show that set it.
    EXPECT_TRUE(GlowDataManager::isOnLight);
    EXPECT_FALSE(Shown(night)) << "no switch once leaving";
    EXPECT_FALSE(Shown(day));
    EXPECT_TRUE(
        RunUntil([] { return GameManager::inst->GetState() != GameManager::State::Playing; }, 60 * 10))
        << "the back key still leaves the level";
}

// The shipped price of the glow eye, paid through the buy flow: refused one coin short, then paid once.
TEST_F(GlowScenario, TheGlowEyeIsBoughtOnceWithCoinsAndRefusedWithoutEnough) {
    Game::Steps* steps = nullptr;
    PlacingStep* placing = UpToDressing(steps);
    ASSERT_NE(placing, nullptr);
    const std::string eye = "robot_eye_level_robotglow";
    UnlockManager* unlocks = UnlockManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    const UnlockManager::Pricing price = unlocks->GetPricing(eye);
    // The balances below are counted in coins, so the price has to be in coins as well.
    ASSERT_EQ(price.currency, Currency::Coin);
    const int cost = UnlockManager::CoinCost(price.amount);
    // A free item could not be refused, and cost - 1 would be a negative balance.
    ASSERT_GT(cost, 0);
    EXPECT_FALSE(unlocks->isPurchased(eye));
    std::vector<std::pair<std::string, std::string>> glows;
    // The listeners write to locals of this test while the events are static, so the tokens are
    // kept to remove them at the end.
    const engine::EventToken glowToken = GameManager::glowSelectedEvent.Add(
        [&](std::string what, std::string paid) { glows.emplace_back(what, paid); });
    int tooPoor = 0;
    const engine::EventToken poorToken = AdManager::OnNotEnoughCurrency.Add([&](Currency) { ++tooPoor; });
    int paid = 0;
    std::string refused;

    GiveCoins(cost - 1);
    // The reason arrives as a pointer that may be null; the question mark then makes the text
    // comparison fail instead of crashing.
    AdManager::BuyIntent(
        eye, [&] { ++paid; }, [&](const std::string* why) { refused = why ? *why : "?"; });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(refused, "Not enough: Coin");
    EXPECT_EQ(tooPoor, 1) << "the player is told the coins are missing";
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), cost - 1);
    EXPECT_FALSE(unlocks->isPurchased(eye));
    EXPECT_TRUE(glows.empty());

    // The surplus shows that exactly the price is taken: at a cost of 50, the balance is set to 57
    // and must end at 7.
    GiveCoins(cost + 7);
    // No refusal callback is passed; a refusal would still show, because the paid count would stay
    // at 0.
    AdManager::BuyIntent(eye, [&] { ++paid; }, {});
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 7);
    EXPECT_TRUE(unlocks->isPurchased(eye));
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0], std::make_pair(std::string("item"), std::string("coins")));
    // Bought once: the second eye of the pair costs nothing more, and it goes on the piece.
    AdManager::BuyIntent(eye, [&] { ++paid; }, {});
    // This counts success callbacks, not payments: the second request succeeds and makes it 2,
    // while the balance stays at 7 and no new glow event arrives.
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 7);
    EXPECT_EQ(glows.size(), 1u);
    ModelSelector* selector = placing->modelSelector.Get();
    PullOntoSocket(selector, selector->selector.Get(), eye, Socket(placing, "Snap_EyeL"));
    EXPECT_TRUE(Socket(placing, "Snap_EyeL")->isTaken());
    GameManager::glowSelectedEvent.Remove(glowToken);
    AdManager::OnNotEnoughCurrency.Remove(poorToken);
}

// A priced item of the strip asks for its coins when tapped: one coin short it stays unpicked and the
// player hears why; with enough it is paid once and picked.
TEST_F(GlowScenario, TappingThePricedGlowEyeAsksForTheCoinsBeforeItIsPicked) {
    Game::Steps* steps = nullptr;
    PlacingStep* placing = UpToDressing(steps);
    ASSERT_NE(placing, nullptr);
    ItemsFiller* strip = placing->modelSelector->selector.Get();
    const std::string eye = "robot_eye_level_robotglow";
    const int cost = GlowEyeCost();
    ASSERT_GT(cost, 0);
    int tooPoor = 0;
    const engine::EventToken poorToken = AdManager::OnNotEnoughCurrency.Add([&](Currency) { ++tooPoor; });

    // The widget must be scrolled into view first, as the tap goes to its position on screen.
    ScrollTo(strip, eye);
    ItemWidget* widget = WidgetNamed(strip, eye);
    ASSERT_NE(widget, nullptr);
    GiveCoins(cost - 1);
    Tap(CentreOf(widget->GetGameObject()));
    EXPECT_NE(strip->GetSelected(), widget) << "not picked without the coins";
    EXPECT_EQ(tooPoor, 1);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), cost - 1);
    EXPECT_FALSE(UnlockManager::Instance()->isPurchased(eye));

    GiveCoins(cost + 3);
    // The same widget is tapped again, so only the balance differs between the refusal and the
    // pick: cost + 3 less the price leaves 3.
    Tap(CentreOf(widget->GetGameObject()));
    EXPECT_EQ(strip->GetSelected(), widget);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 3);
    EXPECT_TRUE(UnlockManager::Instance()->isPurchased(eye));

    // A free eye of the level is picked at once, for nothing.
    Pick(strip, "robot_eye_round");
    // An unchanged balance and shortage count show that the free eye went through neither a
    // payment nor a refusal.
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 3);
    EXPECT_EQ(tooPoor, 1);
    AdManager::OnNotEnoughCurrency.Remove(poorToken);
}

}  // namespace

// The shop tour on its day, played headless on the shipped content through taps: the hand on the menu's
// studio button, then on each of the shop's three upgrades lifted above the dimming, then on the back
// button; afterwards the shop is whole again and the tour is not offered twice.

#include "engine/core/Transform.h"
#include "meta/ShopTutorial.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/MenuPopupHooks.h"

namespace {

using Game::GameManager;

constexpr const char* kTour = "UI/Screens/ShopTutorial";
const std::string kMask = std::string(kTour) + "/ShopPanel/Mask/";

class ShopTourScenario : public meta_test::MetaScenario {
protected:
    // Where a hand's fingertip (its pivot) is on the screen, and whether it lies inside the target.
    static ::testing::AssertionResult TipOn(const std::string& handPath, const std::string& targetPath) {
        engine::GameObject* h = Find(handPath);
        engine::GameObject* t = Find(targetPath);
        if (!h || !t) return ::testing::AssertionFailure() << "missing " << (h ? targetPath : handPath);
        const auto* hand = h->GetComponent<engine::ui::RectTransform>();
        const auto hc = hand->GetWorldCorners();
        const auto tc = t->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const float x = hc[0].x + hand->GetPivot().x * (hc[2].x - hc[0].x);
        const float y = hc[0].y + hand->GetPivot().y * (hc[2].y - hc[0].y);
        if (x >= tc[0].x && x <= tc[2].x && y >= tc[0].y && y <= tc[2].y)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the tip at (" << x << ", " << y << ") is off " << targetPath << " (" << tc[0].x << ", "
               << tc[0].y << ")-(" << tc[2].x << ", " << tc[2].y << ")";
    }
    // Up to the menu overlay. The test screen is less tall than the UI's design frame, so a hand held to
    // the wrong edge misses.
    void ReachTheTour() {
        Boot(2, 2, /*tourSeen=*/false);
        CloseCalendar();
        CloseLuckyBox();
        ASSERT_TRUE(RunUntil([] { return Shown(std::string(kTour) + "/ButtonPanel"); }, 60 * 3));
    }
};

TEST_F(ShopTourScenario, TheTourWalksTheShopOnceOnItsDay) {
    Boot(2, 2, /*tourSeen=*/false);
    CloseCalendar();
    CloseLuckyBox();
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(RunUntil([] { return Shown(std::string(kTour) + "/ButtonPanel"); }, 60 * 3));
    EXPECT_TRUE(Shown(std::string(kTour) + "/Hand"));
    EXPECT_FALSE(Shown(std::string(kTour) + "/ShopPanel"));
    Screenshot("shop_tour.png", [](const engine::Image& img) {
        // The studio button lit in its purple over the dimmed menu.
        const meta_test::Pixel lit = At(img, 0.4f, 0.69f), corner = At(img, 0.01f, 0.01f);
        EXPECT_GT(lit.b, lit.g + 40) << "the studio button is not lit";
        EXPECT_GT(lit.Sum(), corner.Sum() + 100) << "the menu is not dimmed";
    });
    Tap(std::string(kTour) + "/ButtonPanel/Studio");
    ASSERT_EQ(gm->GetState(), GameManager::State::Shop);
    // Found while the shop is open: its screen is hidden in the menu.
    engine::Ref<engine::GameObject> shop(Find("UI/Screens/Shop"));
    engine::Ref<engine::GameObject> back(Find("UI/Screens/Shop/Back"));
    ASSERT_NE(shop.Get(), nullptr);
    engine::Transform* upgrades = Find("UI/Screens/Shop/Upgrades")->GetTransform();
    EXPECT_TRUE(Shown(std::string(kTour) + "/ShopPanel"));
    EXPECT_FALSE(Shown(std::string(kTour) + "/Hand")) << "the hand waits for the shop to open";
    Seconds(0.9f);
    const char* steps[] = {"Shop", "OfflineGains", "Canon"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(RunUntil([&] { return Find(kMask + steps[i]) != nullptr; }, 60 * 3)) << steps[i];
        EXPECT_TRUE(Shown(std::string(kTour) + "/Hand"));
        EXPECT_TRUE(Shown(std::string(kTour) + "/ShopPanel/Tip" + std::to_string(i)));
        for (int j = 0; j < 3; ++j) {
            if (j != i) {
                EXPECT_EQ(Find(kMask + steps[j]), nullptr) << "only one upgrade is lifted";
            }
        }
        Tap(kMask + steps[i]);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ShopTutorial::kShownKey, 1), 0) << "offered once";
    }
    // The last upgrade hands over to the back button, with its own hand.
    EXPECT_NE(upgrades->Find("Canon"), nullptr) << "the last upgrade went back to its place";
    ASSERT_TRUE(Shown(kMask + "Back/p_handTip_1"));
    Tap(kMask + "Back");
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Menu; }, 60));
    Frame();
    EXPECT_EQ(Find(kTour), nullptr) << "the tour is gone";
    EXPECT_FALSE(MenuPopupHooks::showTutorialShop);
    // The shop keeps its buttons in their places.
    ASSERT_NE(back.Get(), nullptr) << "the back button went with the tour";
    EXPECT_EQ(back->GetTransform()->GetParent(), shop->GetTransform());
    EXPECT_FALSE(back->GetTransform()->Find("p_handTip_1")->GetGameObject()->IsActiveSelf());
    for (const char* s : steps)
        EXPECT_NE(upgrades->Find(s), nullptr) << s;
}

TEST_F(ShopTourScenario, TheHandPointsAtEachStepsOwnTarget) {
    ReachTheTour();
    const std::string hand = std::string(kTour) + "/Hand";
    ASSERT_TRUE(Shown(hand));
    EXPECT_TRUE(TipOn(hand, std::string(kTour) + "/ButtonPanel/Studio"));
    Tap(std::string(kTour) + "/ButtonPanel/Studio");
    ASSERT_EQ(GameManager::inst->GetState(), GameManager::State::Shop);
    Seconds(0.9f);
    const char* steps[] = {"Shop", "OfflineGains", "Canon"};
    for (const char* step : steps) {
        ASSERT_TRUE(RunUntil([&] { return Find(kMask + step) != nullptr && Shown(hand); }, 60 * 3)) << step;
        Frame();
        EXPECT_TRUE(TipOn(hand, kMask + step));
        Tap(kMask + step);
    }
    ASSERT_TRUE(Shown(kMask + "Back/p_handTip_1"));
    EXPECT_TRUE(TipOn(kMask + "Back/p_handTip_1", kMask + "Back"));
}

TEST_F(ShopTourScenario, AfterTheFirstDaysTheTourIsGone) {
    Boot(6, 6, /*tourSeen=*/false);
    EXPECT_EQ(Find(kTour), nullptr);
    EXPECT_FALSE(MenuPopupHooks::showTutorialShop);
}

}  // namespace

// The debug button of the UI root: with debug settings on it stands on the menu once the start-up
// options panel is closed, and a tap opens the panel again; with them off nobody sees it.

#include "foundation/core/DebugSettings.h"
#include "platform/debugpanel/DebugPanel.h"
#include "tests/e2e/meta/MetaFixture.h"

namespace {

constexpr const char* kButton = "UI/Screens/Debug";

class DebugButtonScenario : public meta_test::MetaScenario {
protected:
    // The start-up gate holds the game on the options panel until it is closed.
    void BootInDebugMode() {
        auto* settings = Ostrel::Core::DebugSettings::Instance();
        ASSERT_NE(settings, nullptr);
        settings->SetIsEnabled(true);
        // A returning player, so the game stops on the menu.
        engine::PlayerPrefs::SetInt("lev", 1);
        engine::PlayerPrefs::SetInt("day", 1);
        engine::PlayerPrefs::SetInt("SelectionScreenLevel", selectedLevel_);
        engine::PlayerPrefs::SetInt("ShowTurorialShop", 0);
        engine::PlayerPrefs::Save();
        ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
        engine::DebugPanel& panel = engine::DebugPanel::Instance();
        ASSERT_TRUE(RunUntil([&] { return panel.IsVisible(); }, 60 * 5));
        Frames(30);
        ASSERT_TRUE(panel.IsVisible()) << "the gate waits while the panel is open";
        panel.Hide();
        ASSERT_TRUE(RunUntil(
            [] {
                auto* gm = Game::GameManager::inst;
                return gm && UIManager::inst && !gm->IsBuilding() && gm->GetLevel() &&
                       gm->GetState() == Game::GameManager::State::Menu;
            },
            60 * 20));
        ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
        Frame();
    }
};

TEST_F(DebugButtonScenario, ShownInDebugModeAndATapReopensThePanel) {
    BootInDebugMode();
    CloseCalendar();
    CloseLuckyBox();
    ASSERT_TRUE(Shown(kButton));
    engine::DebugPanel& panel = engine::DebugPanel::Instance();
    EXPECT_FALSE(panel.IsVisible());
    Tap(kButton);
    EXPECT_TRUE(panel.IsVisible());
    // Still there on the next state: a level being played.
    panel.Hide();
    PlayFromMenu();
    EXPECT_TRUE(Shown(kButton));
}

TEST_F(DebugButtonScenario, HiddenWithDebugSettingsOff) {
    Boot(1, 1);
    CloseCalendar();
    CloseLuckyBox();
    EXPECT_FALSE(Shown(kButton));
    EXPECT_FALSE(engine::DebugPanel::Instance().IsVisible());
    PlayFromMenu();
    EXPECT_FALSE(Shown(kButton));
}

}  // namespace

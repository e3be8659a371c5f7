// The back key on a popup of the menu closes it, and never asks the quit question over it.

#include <string>

#include "meta/MiniGameRewardUI.h"
#include "platform/sdk/PublisherSdk.h"
#include "tests/e2e/meta/MetaFixture.h"

namespace {

struct PopupCase {
    const char* name;
    int day;  // the day the player comes back on
    const char* popup;
    const char* button;  // the menu button that opens it; none when it opens by itself
};

class BackKeyPopupsScenario : public meta_test::MetaScenario,
                              public ::testing::WithParamInterface<PopupCase> {
protected:
    void PressBack() {
        Feed().KeyDown(engine::Key::Escape);
        Frame();
        Feed().KeyUp(engine::Key::Escape);
        Frames(2);
    }
};

TEST_P(BackKeyPopupsScenario, BackClosesThePopupWithoutTheQuitQuestion) {
    const PopupCase& c = GetParam();
    Boot(c.day, c.day);
    CloseCalendar();
    if (c.button) {
        ASSERT_TRUE(RunUntil([&] { return Shown(c.button); }, 60 * 3)) << c.button;
        Tap(c.button);
    }
    ASSERT_TRUE(RunUntil([&] { return Shown(c.popup); }, 60 * 3)) << c.popup;
    PressBack();
    EXPECT_FALSE(Shown(c.popup));
    EXPECT_FALSE(Shown("QuitGame"));
    EXPECT_FALSE(MiniGameRewardUI::ShowingMiniGame) << "closed as its own buttons close it";
    // The menu is free again (after the advert its close may offer): the next press asks the question.
    ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 6));
    PressBack();
    EXPECT_TRUE(Shown("QuitGame"));
}

INSTANTIATE_TEST_SUITE_P(
    Popups, BackKeyPopupsScenario,
    ::testing::Values(PopupCase{"LuckyBox", 5, "UI/Screens/LuckyBox/Popup", nullptr},
                      PopupCase{"Shelf", 2, "UI/DisplayShelfPopup", "UI/Screens/Menu/Meta/Shelf"},
                      PopupCase{"ToolSkins", 2, "UI/ToolSkinPopup", "UI/Screens/Menu/Meta/Tools"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

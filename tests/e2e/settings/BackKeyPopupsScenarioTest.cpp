// The back key on a popup of the menu closes it, and never asks the quit question over it.

#include <string>

#include "tests/e2e/meta/MetaFixture.h"

namespace {

struct PopupCase {
    const char* name;
    int day;  // the day the player comes back on
    const char* popup;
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
    ASSERT_TRUE(RunUntil([&] { return Shown(c.popup); }, 60 * 3)) << c.popup;
    PressBack();
    EXPECT_FALSE(Shown(c.popup));
    EXPECT_FALSE(Shown("QuitGame"));
    // The menu is free again: the next press asks the question.
    PressBack();
    EXPECT_TRUE(Shown("QuitGame"));
}

INSTANTIATE_TEST_SUITE_P(Popups, BackKeyPopupsScenario,
                         ::testing::Values(PopupCase{"LuckyBox", 5, "UI/Screens/LuckyBox/Popup"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The settings card on the shipped content, opened and used through taps on phone, tall and wide
// screens: every row sits inside the card clear of CLOSE, and each switch shows exactly one face; a popup
// over the menu covers the cog.

#include <array>
#include <string>
#include <string_view>

#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/e2e/ContentScenario.h"
#include "tests/e2e/meta/MetaFixture.h"

namespace {

constexpr const char* kPanel = "Settings/Panel";
constexpr const char* kCard = "Settings/Panel/Card";
constexpr std::array<const char*, 4> kRows = {"Sound", "Music", "Vibration", "Close"};

// Rows are found by name wherever they hang under the panel.
engine::GameObject* FindUnder(engine::GameObject* go, std::string_view name) {
    engine::Transform* t = go ? go->GetTransform() : nullptr;
    for (int i = 0; t && i < t->GetChildCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->GetName() == name) return child;
        if (engine::GameObject* deeper = FindUnder(child, name)) return deeper;
    }
    return nullptr;
}

engine::GameObject* Row(std::string_view name) {
    return FindUnder(engine::GameObject::Find(kPanel), name);
}

// A face is seen when anything drawn in it is.
bool Seen(engine::GameObject* face) {
    if (!face || !face->IsActiveInHierarchy()) return false;
    for (engine::ui::Graphic* g : face->GetComponentsInChildren<engine::ui::Graphic>())
        if (g->GetColor().a > 0.f && g->GetCrossFadeAlpha() > 0.f) return true;
    return false;
}

struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(engine::GameObject* go) {
    EXPECT_NE(go, nullptr);
    if (!go) return {0, 0, 0, 0};
    const auto k = go->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {k[0].x, k[0].y, k[2].x, k[2].y};
}

bool Inside(const Box& in, const Box& out) {
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

struct ScreenSize {
    int width, height;
};

class SettingsScenario : public ContentScenario, public ::testing::WithParamInterface<ScreenSize> {
protected:
    SettingsScenario() : ContentScenario("settings") {
        display_ = engine::Display::CreateNull(GetParam().width, GetParam().height);
    }
    void TapOn(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        Tap(go->GetComponent<engine::ui::RectTransform>());
    }
    void Open() {
        StartGame();
        TapOn(engine::GameObject::Find("Settings/Open"));
        ASSERT_TRUE(Shown(kPanel));
    }
    // Which face the switch shows, failing when it shows both or neither.
    static bool ShowsOn(const char* row) {
        engine::GameObject* sw = FindUnder(Row(row), "Switch");
        const bool on = Seen(FindUnder(sw, "On")), off = Seen(FindUnder(sw, "Off"));
        EXPECT_NE(on, off) << row << " shows " << (on ? "both faces" : "no face");
        return on;
    }
};

TEST_P(SettingsScenario, RowsSitInsideTheCardAndClearOfEachOther) {
    Open();
    const Box card = BoxOf(engine::GameObject::Find(kCard));
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Box row = BoxOf(Row(kRows[i]));
        EXPECT_TRUE(Inside(row, card)) << kRows[i];
        for (size_t j = i + 1; j < kRows.size(); ++j)
            EXPECT_FALSE(Overlap(row, BoxOf(Row(kRows[j])))) << kRows[i] << " and " << kRows[j];
    }
}

TEST_P(SettingsScenario, EachSwitchShowsOneFaceThatFollowsItsTap) {
    Open();
    // A new player: sound and vibration on, music off.
    EXPECT_TRUE(ShowsOn("Sound"));
    EXPECT_FALSE(ShowsOn("Music"));
    EXPECT_TRUE(ShowsOn("Vibration"));
    TapOn(FindUnder(Row("Music"), "Switch"));
    TapOn(FindUnder(Row("Vibration"), "Switch"));
    EXPECT_TRUE(ShowsOn("Music"));
    EXPECT_FALSE(ShowsOn("Vibration"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("music", -1), 1);
    TapOn(Row("Close"));
    EXPECT_FALSE(Shown(kPanel));
    // Opened again, the card shows what was chosen.
    TapOn(engine::GameObject::Find("Settings/Open"));
    EXPECT_TRUE(ShowsOn("Music"));
    EXPECT_FALSE(ShowsOn("Vibration"));
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsScenario,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1125, 2436},
                                           ScreenSize{768, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class SettingsOverPopups : public meta_test::MetaScenario {};

TEST_F(SettingsOverPopups, APopupCoversTheCogWhichOpensTheCardOnceItIsGone) {
    // A returning player: the calendar greets the menu.
    Boot(1, 1);
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/DailyReward/Calendar"); }, 60 * 3));
    Tap(Find("Settings/Open")->GetComponent<engine::ui::RectTransform>());
    EXPECT_FALSE(Shown(kPanel)) << "the cog answered through the calendar";
    CloseCalendar();
    Seconds(1.f);
    Tap("Settings/Open");
    EXPECT_TRUE(Shown(kPanel));
}

TEST_F(SettingsOverPopups, TheEndCardCoversTheCog) {
    Boot(1, 2);
    CloseCalendar();
    CloseLuckyBox();
    PlayFromMenu();
    PlayLevel();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/EndOfGame/Panel"); }, 60 * 15));
    Seconds(1.f);
    Tap(Find("Settings/Open")->GetComponent<engine::ui::RectTransform>());
    EXPECT_FALSE(Shown(kPanel)) << "the cog answered through the end card";
}

}  // namespace

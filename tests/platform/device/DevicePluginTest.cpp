/*
 * Checks the device plugin's locale codes, its stored strings and its alert queue without touching
 * the real device. WithEnv supplies a made-up environment and store path, so results do not depend
 * on the machine's locale. Alerts are queued by ShowAlertView and answered by index, by title, by
 * cancelling or by a click on the drawn button, and the callback receives the button index or -1.
 * The click test takes its coordinates from AlertLayout, whose numbers are checked on their own
 * first.
 */
#include "platform/device/DevicePlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/io/KeyValueStore.h"

namespace engine {
namespace {

// The lambda holds its own copy of the map, because the plugin may call it after this function has
// returned. A name missing from the map reads as an empty string.
DevicePluginOptions WithEnv(std::map<std::string, std::string> env, std::string store = "") {
    DevicePluginOptions o;
    o.storePath = std::move(store);
    o.environment = [env](const char* name) {
        auto it = env.find(name);
        return it == env.end() ? std::string() : it->second;
    };
    return o;
}

TEST(DevicePluginLocale, CodesFromTheSystemLocale) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* country;
        const char* language;
    };
    // LC_ALL and LC_MESSAGES each win over LANG, and the encoding and the modifier after @ are cut
    // off. Country and language fall back separately: "de" keeps its language and takes US, while
    // a malformed name gives US and en.
    const Case cases[] = {
        {{}, "US", "en"},
        {{{"LANG", "C"}}, "US", "en"},
        {{{"LANG", "POSIX"}}, "US", "en"},
        {{{"LANG", "C.UTF-8"}}, "US", "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "FR", "fr"},
        {{{"LANG", "de"}}, "US", "de"},
        {{{"LANG", "pt_BR"}, {"LC_ALL", "ja_JP.eucJP"}}, "JP", "ja"},
        {{{"LANG", "ca_ES.UTF-8@valencia"}}, "ES", "ca"},
        {{{"LANG", "en_GB"}, {"LC_MESSAGES", "sv_SE"}}, "SE", "sv"},
        {{{"LANG", "garbage_12345"}}, "US", "en"},
    };
    for (auto& c : cases) {
        DevicePlugin p(WithEnv(c.env));
        EXPECT_EQ(p.GetCountryCode(), c.country);
        EXPECT_EQ(p.GetLanguageCode(), c.language);
    }
    EXPECT_FLOAT_EQ(DevicePlugin(WithEnv({})).GetScreenScaleFactor(), 1.f);
}

class DevicePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("device_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since old stored strings would break the
        // check for an empty first read.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(DevicePluginTest, StringsLiveInTheirOwnFileAndPerFileName) {
    const std::string prefs = Path("prefs.db");
    {
        KeyValueStore game(prefs);
        game.SetString("token", "game value");
        game.Save();
    }
    {
        DevicePlugin p(WithEnv({}, Path("native.db")));
        // The game's file already holds this key, so an empty answer shows that the plugin reads
        // its own store.
        EXPECT_EQ(p.NativeGetString("token", "plugin_prefs"), "");
        p.NativeSetString("token", "plugin value", "plugin_prefs");
        p.NativeSetString("token", "other file", "other_prefs");
        EXPECT_EQ(p.NativeGetString("token", "plugin_prefs"), "plugin value");
        EXPECT_EQ(p.NativeGetString("token", "other_prefs"), "other file");
    }
    KeyValueStore game(prefs);
    EXPECT_EQ(game.GetString("token"), "game value");  // untouched by the plugin
    // A second plugin on the same path has nothing in memory, so the value it returns must come
    // from disk.
    DevicePlugin again(WithEnv({}, Path("native.db")));
    EXPECT_EQ(again.NativeGetString("token", "plugin_prefs"), "plugin value");  // saved at once
}

TEST_F(DevicePluginTest, OpenAppSettingsIsCounted) {
    DevicePlugin p(WithEnv({}, Path("native.db")));
    p.OpenAppSettings();
    EXPECT_EQ(p.OpenAppSettingsCount(), 1);
}

// The first button is kept even with an empty title, while empty second and third titles are
// dropped. So "", "Two", "" gives two buttons and "OK", "", "" gives one.
TEST(DevicePluginAlert, ButtonListRule) {
    DevicePlugin p(WithEnv({}));
    p.ShowAlertView("T", "M", "", "Two", "", nullptr);
    ASSERT_TRUE(p.CurrentAlert());
    EXPECT_EQ(p.CurrentAlert()->buttons, (std::vector<std::string>{"", "Two"}));
    // Starts at a number no answer uses, since indexes begin at 0 and cancelling gives -1. A
    // callback that never ran would therefore show.
    int got = -5;
    p.CancelAlert();
    p.ShowAlertView("T", "M", "OK", "", "", [&](int i) { got = i; });
    EXPECT_EQ(p.CurrentAlert()->buttons.size(), 1u);
    EXPECT_FALSE(p.PressAlertButton(1));  // no such button: still open
    EXPECT_TRUE(p.IsAlertShowing());
    EXPECT_TRUE(p.PressAlertButton(0));
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(p.IsAlertShowing());
}

TEST(DevicePluginAlert, SecondAlertWaitsForTheFirst) {
    DevicePlugin p(WithEnv({}));
    std::vector<std::string> log;
    p.ShowAlertView("first", "", "A", "B", "C", [&](int i) { log.push_back("first " + std::to_string(i)); });
    p.ShowAlertView("second", "", "OK", "", "", [&](int i) { log.push_back("second " + std::to_string(i)); });
    // The count includes the alert on screen as well as the one waiting.
    EXPECT_EQ(p.QueuedAlertCount(), 2u);
    EXPECT_EQ(p.CurrentAlert()->title, "first");
    // The three titles have indexes 0 to 2, so this presses "C" and logs "first 2". The answer
    // also brings up the second alert.
    EXPECT_TRUE(p.PressAlertButton(2));
    EXPECT_EQ(p.CurrentAlert()->title, "second");
    EXPECT_TRUE(p.CancelAlert());
    EXPECT_FALSE(p.CancelAlert());  // nothing left: no second answer
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "second -1"}));
}

TEST(DevicePluginAlert, CallbackMayShowTheNextAlert) {
    DevicePlugin p(WithEnv({}));
    int answers = 0;
    // The callback adds to the queue while PressAlertButton is still at work, so the plugin has to
    // cope with its queue changing during the call. The inner lambda refers to the test's own
    // counter, which outlives both callbacks.
    p.ShowAlertView("one", "", "OK", "", "", [&](int) {
        ++answers;
        p.ShowAlertView("two", "", "OK", "", "", [&](int) { ++answers; });
    });
    p.PressAlertButton(0);
    ASSERT_TRUE(p.CurrentAlert());
    EXPECT_EQ(p.CurrentAlert()->title, "two");
    p.PressAlertButton(0);
    EXPECT_EQ(answers, 2);
}

// With two buttons of the same title the lower index is reported. A title that matches no button
// is answered like a cancel, with -1.
TEST(DevicePluginAlert, PressByTitleReportsFirstMatchOrCancel) {
    DevicePlugin p(WithEnv({}));
    int got = -5;
    p.ShowAlertView("T", "", "Same", "Same", "Other", [&](int i) { got = i; });
    p.PressAlertButtonTitled("Same");
    EXPECT_EQ(got, 0);
    p.ShowAlertView("T", "", "Yes", "No", "", [&](int i) { got = i; });
    p.PressAlertButtonTitled("Maybe");
    EXPECT_EQ(got, -1);
}

TEST(DevicePluginAlert, LayoutOnALandscapeScreen) {
    // The box is 4:3 and centred: 540 is half the screen height, 720 is 540 * 4 / 3, x is (1920 -
    // 720) / 2 = 600 and y is (1080 - 540) / 2 = 270.
    const AlertLayout l = AlertLayout::Compute(1920, 1080, 2);
    EXPECT_FLOAT_EQ(l.width, 720);
    EXPECT_FLOAT_EQ(l.height, 540);
    EXPECT_FLOAT_EQ(l.x, 600);
    EXPECT_FLOAT_EQ(l.y, 270);
    EXPECT_FLOAT_EQ(l.messageWidth, 648);
    EXPECT_FLOAT_EQ(l.messageHeight, 324);
    EXPECT_FLOAT_EQ(l.messageX, 636);
    EXPECT_FLOAT_EQ(l.messageY, 378);
    EXPECT_NEAR(l.buttonWidth, 302.4f, 1e-3);
    EXPECT_NEAR(l.buttonHeight, 86.4f, 1e-3);
    EXPECT_NEAR(l.buttonY, 709.2f, 1e-3);
    // The row is symmetric: 43.2 is left free on either side of the box and 28.8 between the
    // buttons, as 643.2 + 302.4 + 28.8 = 974.4.
    ASSERT_EQ(l.buttonX.size(), 2u);
    EXPECT_NEAR(l.buttonX[0], 643.2f, 1e-3);
    EXPECT_NEAR(l.buttonX[1], 974.4f, 1e-3);
    EXPECT_EQ(l.fontSize, 43);
    // On a tall screen the width sets the size: 0.8 * 1080 = 864, and three quarters of that is
    // 648. No buttons means no positions.
    const AlertLayout portrait = AlertLayout::Compute(1080, 1920, 0);
    EXPECT_FLOAT_EQ(portrait.width, 864);
    EXPECT_FLOAT_EQ(portrait.height, 648);
    EXPECT_TRUE(portrait.buttonX.empty());
}

}  // namespace
}  // namespace engine

#include "engine/core/World.h"
#include "tests/platform/HeadlessImGui.h"

namespace engine {
namespace {

TEST(DevicePluginAlert, DrawnAlertAnswersTheClickedButton) {
    testing::HeadlessImGui ui(1920, 1080);
    DevicePlugin p(WithEnv({}));
    int got = -5;
    p.ShowAlertView("Ads keep this game free", "On the next popup, allow tracking.", "Next", "Later", "",
                    [&](int i) { got = i; });
    auto draw = [&] { p.DrawImGui(); };
    ui.Frame(draw);
    // Must use the same screen size and button count as the drawn alert. The count is 2 because
    // the empty third title is dropped.
    const AlertLayout l = AlertLayout::Compute(1920, 1080, 2);
    // Aims at the centre of the second button: 974.4 + 151.2 = 1125.6 across and 709.2 + 43.2 =
    // 752.4 down, which answers index 1.
    ui.Click(l.buttonX[1] + l.buttonWidth * 0.5f, l.buttonY + l.buttonHeight * 0.5f, draw);
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(p.IsAlertShowing());
    ui.Frame(draw);  // nothing left to draw
}

TEST(DevicePluginWorld, OnePluginPerWorld) {
    World world;
    DevicePlugin& p = DevicePlugin::Instance();
    EXPECT_EQ(&DevicePlugin::Instance(), &p);
    p.ShowAlertView("T", "", "OK", "", "", nullptr);
    World second;  // the newest world is the current one
    // The open alert belongs to the first world's plugin, so the plugin of the newer world starts
    // with none.
    EXPECT_FALSE(DevicePlugin::Instance().IsAlertShowing());
}

}  // namespace
}  // namespace engine

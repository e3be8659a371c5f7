/*
 * Exercises alerts, locale codes, stored strings and app settings through two bindings, one for
 * Android and one for use off the device, and through the facade in front of them. An alert
 * request carries a callback, and its outcome comes back as a button position, or -1 when no
 * button was chosen. The fixture points persistent data at a temporary folder so stored keys do
 * not touch real ones. Layout figures for the off-device alert are checked separately, without a
 * world.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/core/AndroidNativeBinding.h"
#include "foundation/core/DebugSettings.h"
#include "foundation/core/EditorAlertLayout.h"
#include "foundation/core/EditorAlertView.h"
#include "foundation/core/EditorNativeBinding.h"
#include "foundation/core/NativeBinding.h"
#include "platform/device/DevicePlugin.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Native;
using foundation_test::LogCapture;

namespace {

class NativeBindingTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the world already exists when the path
    // changes. The path is set before Reload so that the preferences are read from the new folder.
    // mkdtemp writes the final name into tmpl itself and returns null on failure, in which case
    // dir stays empty.
    NativeBindingTest() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "foundation_native_XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
        engine::Paths::SetPersistentDataPath(dir);
        engine::PlayerPrefs::Reload();
    }
    // Runs while the world member is still alive. Passing an error code to remove_all keeps a
    // failed cleanup from throwing out of the destructor.
    ~NativeBindingTest() override {
        engine::PlayerPrefs::Reload();
        engine::Paths::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // FacadeForwardsToTheDeviceBinding looks the object up by this same name, so the two must
    // change together.
    AndroidNativeBinding* Android() {
        return engine::GameObject::Create("_Singleton_AndroidNativeBinding")
            ->AddComponent<AndroidNativeBinding>();
    }
    engine::DevicePlugin& Plugin() { return engine::DevicePlugin::Instance(); }

    std::string dir;
    engine::World world;
    std::vector<int> clicks;
    // The callback holds a pointer to the fixture, so it must not be kept beyond the test.
    AlertClickAction Record() {
        return [this](int i) { clicks.push_back(i); };
    }
};

}  // namespace

// Empty titles are dropped except for the first one. In the last case that moves "C" from third
// place to position 1, and positions reported later count in this shortened list.
TEST_F(NativeBindingTest, ButtonListKeepsTheDefaultButtonFirst) {
    EXPECT_EQ(AlertButtons("OK", "", ""), (std::vector<std::string>{"OK"}));
    EXPECT_EQ(AlertButtons("", "Yes", ""), (std::vector<std::string>{"", "Yes"}));
    EXPECT_EQ(AlertButtons("A", "", "C"), (std::vector<std::string>{"A", "C"}));
}

TEST_F(NativeBindingTest, AndroidAlertReportsTheButtonPosition) {
    AndroidNativeBinding* binding = Android();
    binding->ShowAlertView("Title", "Message", "OK", "", "", Record());
    EXPECT_EQ(binding->PendingButtons(), (std::vector<std::string>{"OK"}));
    ASSERT_NE(Plugin().CurrentAlert(), nullptr);
    EXPECT_EQ(Plugin().CurrentAlert()->title, "Title");
    EXPECT_TRUE(Plugin().PressAlertButton(0));
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    EXPECT_TRUE(binding->PendingButtons().empty());

    // An empty default button still takes position 0.
    binding->ShowAlertView("T", "M", "", "Second", "", Record());
    EXPECT_TRUE(Plugin().PressAlertButton(1));
    EXPECT_EQ(clicks.back(), 1);

    // Same titles: the first position is reported.
    binding->ShowAlertView("T", "M", "Same", "Same", "", Record());
    // The click comes back as a title, as OnAlertViewClicked shows, so two equal titles cannot be
    // told apart and position 0 is reported although 1 was pressed.
    EXPECT_TRUE(Plugin().PressAlertButton(1));
    EXPECT_EQ(clicks.back(), 0);

    binding->ShowAlertView("T", "M", "OK", "", "", Record());
    EXPECT_TRUE(Plugin().CancelAlert());
    EXPECT_EQ(clicks.back(), -1);
    // The four requests gave 0, 1, 0 and -1, one result each.
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(NativeBindingTest, AndroidOutcomeRunsTheCallbackOnce) {
    AndroidNativeBinding* binding = Android();
    binding->ShowAlertView("T", "M", "OK", "", "", Record());
    // The cancel uses up the callback, so the late click finds nothing to run and the list stays
    // at a single -1.
    binding->OnAlertViewCancelled();
    binding->OnAlertViewClicked("OK");
    EXPECT_EQ(clicks, (std::vector<int>{-1}));
    binding->ShowAlertView("T", "M", "OK", "", "", Record());
    // A title that matches no button still ends the request, leaving no callback waiting for an
    // answer.
    binding->OnAlertViewClicked("Unknown");
    EXPECT_EQ(clicks.back(), -1);
    EXPECT_FALSE(binding->HasPendingCallback());
}

TEST_F(NativeBindingTest, AndroidPassesCodesAndStrings) {
    AndroidNativeBinding* binding = Android();
    EXPECT_EQ(binding->GetCountryCode(), Plugin().GetCountryCode());
    EXPECT_EQ(binding->GetLanguageCode(), Plugin().GetLanguageCode());
    EXPECT_FLOAT_EQ(binding->GetScreenScaleFactor(), 1.f);
    binding->OpenAppSettings();
    EXPECT_EQ(Plugin().OpenAppSettingsCount(), 1);
}

TEST_F(NativeBindingTest, OffDeviceAlertIgnoresASecondRequestButAnswersIt) {
    auto* binding = engine::GameObject::Create("Editor")->AddComponent<EditorNativeBinding>();
    binding->ShowAlertView("T", "M", "OK", "Cancel", "", Record());
    ASSERT_TRUE(binding->IsAlertShowing());
    EditorAlertView* view = binding->CurrentAlert();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform()->GetParent(), binding->GetTransform());
    EXPECT_EQ(view->Buttons(), (std::vector<std::string>{"OK", "Cancel"}));

    LogCapture log;
    std::vector<int> second;
    // The open alert is kept and the new request gets -1 at once, so its caller is not left
    // waiting. The log capture starts just before, which makes the one warning belong to this
    // call.
    binding->ShowAlertView("T2", "M2", "OK", "", "", [&](int i) { second.push_back(i); });
    EXPECT_EQ(second, (std::vector<int>{-1}));
    EXPECT_EQ(log.Count(Ostrel::Core::LogLevel::Warning), 1);

    // The alert stops counting as showing as soon as the button is clicked, while CurrentAlert is
    // expected to be null only after the next step.
    view->Click(1);
    EXPECT_EQ(clicks, (std::vector<int>{1}));
    EXPECT_FALSE(binding->IsAlertShowing());
    world.Step(0.02f);
    EXPECT_EQ(binding->CurrentAlert(), nullptr);
}

TEST_F(NativeBindingTest, OffDeviceValuesAndStore) {
    auto* binding = engine::GameObject::Create("Editor")->AddComponent<EditorNativeBinding>();
    EXPECT_EQ(binding->GetCountryCode(), "US");
    EXPECT_EQ(binding->GetLanguageCode(), "en");
    EXPECT_FLOAT_EQ(binding->GetScreenScaleFactor(), 1.f);
    LogCapture log;
    binding->OpenAppSettings();
    EXPECT_TRUE(log.Contains("OpenAppSettings: only available on the devices."));
    // A missing key reads as an empty string, and the value can be read back with the same key and
    // file pair.
    EXPECT_EQ(binding->NativeGetString("day", "file"), "");
    binding->NativeSetString("day", "12", "file");
    EXPECT_EQ(binding->NativeGetString("day", "file"), "12");
    // Plugin strings never land on the game's own keys.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("day"));
}

// The view is centred: (1920 - 720) / 2 = 600 and (1080 - 540) / 2 = 270. The message is inset by
// 36 on both sides, 5% of the width. The two buttons leave 43.2 at each edge and 28.8 between
// them, and the font size of 43 fits half the button height of 86.4 as a whole number.
TEST(EditorAlertLayout, LandscapeExample) {
    const auto l = EditorAlertLayout::Compute(1920, 1080, 2);
    EXPECT_FLOAT_EQ(l.view.x, 600);
    EXPECT_FLOAT_EQ(l.view.y, 270);
    EXPECT_FLOAT_EQ(l.view.width, 720);
    EXPECT_FLOAT_EQ(l.view.height, 540);
    EXPECT_FLOAT_EQ(l.message.x, 636);
    EXPECT_FLOAT_EQ(l.message.y, 378);
    EXPECT_FLOAT_EQ(l.message.width, 648);
    EXPECT_FLOAT_EQ(l.message.height, 324);
    ASSERT_EQ(l.buttons.size(), 2u);
    EXPECT_NEAR(l.buttons[0].width, 302.4f, 1e-3);
    EXPECT_NEAR(l.buttons[0].height, 86.4f, 1e-3);
    EXPECT_NEAR(l.buttons[0].y, 709.2f, 1e-3);
    EXPECT_NEAR(l.buttons[0].x, 643.2f, 1e-3);
    EXPECT_NEAR(l.buttons[1].x, 974.4f, 1e-3);
    EXPECT_EQ(l.fontSize, 43);
}

// The view keeps the 4:3 shape on a tall screen, 864 by 648, where the width is 80% of 1080. With
// no buttons there is no height to take the font size from, and 16 is used.
TEST(EditorAlertLayout, PortraitAndNoButtons) {
    const auto l = EditorAlertLayout::Compute(1080, 1920, 0);
    EXPECT_FLOAT_EQ(l.view.width, 864);
    EXPECT_FLOAT_EQ(l.view.height, 648);
    EXPECT_TRUE(l.buttons.empty());
    EXPECT_EQ(l.fontSize, 16);
}

TEST_F(NativeBindingTest, FacadeForwardsToTheDeviceBinding) {
    Android();  // earlier tests destroyed theirs; a fresh copy makes the class live again
    NativeBinding* facade = NativeBinding::Instance();
    ASSERT_NE(facade, nullptr);
    EXPECT_NE(AndroidNativeBinding::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::Find("_Singleton_AndroidNativeBinding"), nullptr);
    // Goes in through the facade and is answered on the plugin, so the request and the returning
    // click both pass through the Android binding.
    facade->ShowAlertView("T", "M", "OK", "", "", Record());
    EXPECT_TRUE(Plugin().PressAlertButton(0));
    EXPECT_EQ(clicks, (std::vector<int>{0}));
}

/*
 * Checks the static Application calls for language lookup, link opening, platform queries and
 * quitting. Much of what they touch is process-wide, so tests that replace the link handler or the
 * platform put it back before they end. The last test needs a live World, since the quit request
 * and the frame rate are read back outside Application.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::Application;
using engine::RuntimePlatform;
using engine::SystemLanguage;

TEST(ApplicationTest, LanguagesFromCodesAndLowerCaseNames) {
    struct Case {
        const char* code;
        SystemLanguage lang;
    };
    // Region tags work with either '-' or '_', as "zh-Hant" and "zh_CN" show. Unlisted and empty
    // codes give Unknown.
    for (const Case& c : std::vector<Case>{{"en", SystemLanguage::English},
                                           {"pt-BR", SystemLanguage::Portuguese},
                                           {"zh-Hant", SystemLanguage::ChineseTraditional},
                                           {"zh_CN", SystemLanguage::ChineseSimplified},
                                           {"nb", SystemLanguage::Norwegian},
                                           {"xx", SystemLanguage::Unknown},
                                           {"", SystemLanguage::Unknown}}) {
        EXPECT_EQ(Application::LanguageFromCode(c.code), c.lang) << c.code;
    }
    // Pins the numeric value, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(Application::LanguageName(SystemLanguage::ChineseSimplified), "chinesesimplified");
    // A number outside the enumeration still gets a name.
    EXPECT_EQ(Application::LanguageName(static_cast<SystemLanguage>(99)), "unknown");
}

TEST(ApplicationTest, OpenUrlPassesOnlyWebMailAndStoreLinks) {
    std::vector<std::string> opened;
    Application::SetOpenUrlHandler([&](const std::string& u) { opened.push_back(u); });
    engine::Log::Capture cap;
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(Application::OpenURL("market://details?id=x"));
    EXPECT_TRUE(Application::OpenURL("mailto:help@example.com?subject=My studio"));  // a space is no control
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    // The scheme is allowed here; the line break inside the address gets it refused.
    EXPECT_FALSE(Application::OpenURL("https://a\n.com"));
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), 3u);
    // The handler refers to the local vector and must not outlive it.
    Application::SetOpenUrlHandler(nullptr);
}

TEST(ApplicationTest, PhonesAreMobileAndTheDesktopIsNot) {
    const RuntimePlatform saved = Application::Platform();
    struct Case {
        RuntimePlatform platform;
        bool mobile;
    };
    for (const Case c : {Case{RuntimePlatform::Desktop, false}, Case{RuntimePlatform::Android, true},
                         Case{RuntimePlatform::IPhone, true}}) {
        Application::SetPlatform(c.platform);
        EXPECT_EQ(Application::IsMobilePlatform(), c.mobile) << static_cast<int>(c.platform);
    }
    Application::SetPlatform(saved);
}

TEST(ApplicationTest, QuitAndFrameRateGoThroughTheWorld) {
    engine::World world;
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_FALSE(Application::IsQuitting());
    Application::Quit();
    // Quit only sets a request on the world, which the caller can still query afterwards.
    EXPECT_TRUE(world.IsQuitRequested());
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace

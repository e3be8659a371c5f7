/*
 * Tests the text manager as a live component: it is added to a game object in a test world,
 * becomes the shared instance and answers the static T lookups. Most tests then replace its
 * "global" locale with a small fixture table, so that results do not depend on the shipped texts.
 * From there they follow a lookup through cleaning, aliases, variants and the text shown for a
 * miss. The remaining tests cover the manager's own life: language choice, a second instance,
 * destruction and the quit event.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "foundation/text/TextManager.h"
#include "tests/foundation/LogCapture.h"

using Brae::Txt::SystemLanguage;
using Brae::Txt::TextManager;
using foundation_test::LogCapture;
using foundation_test::ScriptedRandom;
using Ostrel::Core::LogLevel;

namespace {

// The rows build on each other: alias2 leads to alias and that to hello, loop_a and loop_b point
// at one another, self points at itself, and tomissing leads to a key that does not exist. The
// colour row looks like an alias but is markup.
const char* kFixture =
    "key;english;french\n"
    "hello;Hello;Bonjour\n"
    "Greeting_V2;Hey;Salut\n"
    "greeting;Hi;Coucou\n"
    "alias;<hello>;<hello>\n"
    "alias2;<alias>;<alias>\n"
    "coloured;<color=red>Red</color>;<color=red>Rouge</color>\n"
    "loop_a;<loop_b>;<loop_b>\n"
    "loop_b;<loop_a>;<loop_a>\n"
    "self;<self>;<self>\n"
    "tomissing;<nothere>;<nothere>\n";

// Gives each test its own world and manager, with a device language the test can set.
class TextManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the component is created, so that a language lookup during start-up already
        // gets the test's value.
        TextManager::SystemLanguageSource = [this] { return deviceLanguage; };
        manager = engine::GameObject::Create("TextManager")->AddComponent<TextManager>();
        ASSERT_EQ(TextManager::Instance(), manager);
    }
    // The source is static and its lambda holds this fixture's address, so it must be cleared
    // before the fixture goes away.
    void TearDown() override { TextManager::SystemLanguageSource = nullptr; }
    // Loads over the "global" locale, so the shipped texts of that name are no longer what lookups
    // find.
    void UseFixture() { ASSERT_TRUE(manager->LoadLanguageData(kFixture, "english", "global")); }

    SystemLanguage deviceLanguage = SystemLanguage::English;
    engine::World world;
    // Borrowed from the game object that carries it; not to be used once a test has destroyed that
    // object.
    TextManager* manager = nullptr;
};

}  // namespace

TEST_F(TextManagerTest, LoadsTheShippedLocales) {
    EXPECT_TRUE(manager->HasText("levelformatting", "global"));
    EXPECT_EQ(TextManager::T("levelformatting", "global"), "LEVEL {0}");
    // Neither the key nor the locale name depends on case.
    EXPECT_EQ(TextManager::T("LevelFormatting", "GLOBAL"), "LEVEL {0}");
    EXPECT_TRUE(manager->HasText("firstsculpture", "achievements"));
    EXPECT_GT(manager->ProfanityCount(), 0u);
    EXPECT_EQ(manager->GetCurrentLanguage(), SystemLanguage::English);
}

TEST_F(TextManagerTest, FinalTextsPassThrough) {
    UseFixture();
    struct Case {
        const char* input;
        const char* output;
    };
    // Numbers, marked texts and markup are shown as they are instead of being looked up. Leading
    // blanks go first, then the # or @ marker, and what follows the marker is kept: "  @ Hi"
    // becomes " Hi" with its inner space.
    const Case cases[] = {{"123", "123"},
                          {"+5%", "+5%"},
                          {"#Line\\nTwo", "Line\nTwo"},
                          {"@Hello", "Hello"},
                          {"<b>bold</b>", "<b>bold</b>"},
                          {"", ""},
                          {"   ", ""},
                          {"  @ Hi", " Hi"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextManager::T(c.input, "global"), c.output) << c.input;
}

TEST_F(TextManagerTest, AliasesResolveButColourTagsDoNot) {
    UseFixture();
    EXPECT_EQ(TextManager::T("alias", "global"), "Hello");
    // Two steps: alias2 gives <alias>, that gives <hello>, and that gives the final text.
    EXPECT_EQ(TextManager::T("alias2", "global"), "Hello");
    EXPECT_EQ(TextManager::T("coloured", "global"), "<color=red>Red</color>");
    // The last argument asks for the stored text, so the alias is returned unresolved.
    EXPECT_EQ(manager->GetText("global", "alias", false, true), "<hello>");
}

TEST_F(TextManagerTest, AliasLoopsEndWithTheMissText) {
    UseFixture();
    LogCapture log;
    const std::string a = TextManager::T("loop_a", "global");
    // Either key of the pair is accepted, since the test does not fix at which of them the walk
    // stops.
    EXPECT_TRUE(a == "<global/loop_a>" || a == "<global/loop_b>") << a;
    EXPECT_EQ(TextManager::T("self", "global"), "<global/self>");
    // One line for the loop_a pair and one for the self reference.
    EXPECT_EQ(log.CountContaining("DESIGN> Alias loop"), 2);
}

TEST_F(TextManagerTest, MissingKeysShowTheMarker) {
    UseFixture();
    LogCapture log;
    EXPECT_EQ(TextManager::T("Missing", "global"), "<global/missing>");
    // With the third argument true a miss comes back as an empty optional instead of the marker
    // text.
    EXPECT_EQ(manager->GetText("global", "Missing", true, false), std::nullopt);
    // After an alias step the caller's null request no longer holds.
    EXPECT_EQ(manager->GetText("global", "tomissing", true, false), "<global/nothere>");
    // A missing key in a loaded locale is not an error, so nothing has been logged at that level
    // so far.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // A locale that is not loaded is logged.
    EXPECT_EQ(TextManager::T("hello", "nolocale"), "<nolocale/hello>");
    EXPECT_TRUE(log.Contains("DESIGN> Couldn't find text with key: hello"));
    EXPECT_EQ(TextManager::T("hello", "GLOBAL "), "Hello");
}

TEST_F(TextManagerTest, VariantsNeverRepeatBackToBack) {
    UseFixture();
    EXPECT_EQ(manager->GetAllText("global", "greeting"), (std::vector<std::string>{"Hey", "Hi"}));
    // The script is mostly zeros to provoke repeats. With two variants the texts must alternate
    // whatever is drawn.
    ScriptedRandom rng({0, 0, 0, 1, 0});
    std::string prev;
    for (int i = 0; i < 10; ++i) {
        const std::string t = TextManager::T("greeting", "global");
        EXPECT_NE(t, prev);
        prev = t;
    }
    EXPECT_TRUE(manager->GetAllText("global", "nothing").empty());
    EXPECT_TRUE(manager->GetAllText("nolocale", "greeting").empty());
}

TEST_F(TextManagerTest, ListLookup) {
    UseFixture();
    const std::vector<std::string> keys{"hello", "@raw", "missing"};
    // Each entry follows the single-key rules, so one list can mix a found key, a raw text and a
    // miss, and the order is kept.
    EXPECT_EQ(TextManager::T(&keys, "global"),
              (std::vector<std::string>{"Hello", "raw", "<global/missing>"}));
    const std::vector<std::string> none;
    // An empty list and a null one both give no result, rather than an empty list.
    EXPECT_EQ(TextManager::T(&none, "global"), std::nullopt);
    EXPECT_EQ(TextManager::T(nullptr, "global"), std::nullopt);
}

TEST_F(TextManagerTest, LanguageFallbackAndChange) {
    UseFixture();
    LogCapture log;
    // The fixture has no german column, yet the load succeeds because English stands in for it.
    EXPECT_TRUE(manager->LoadLanguageData(kFixture, "german", "global"));
    EXPECT_TRUE(log.Contains("DESIGN> Langage not found: german, using default"));
    EXPECT_EQ(TextManager::T("hello", "global"), "Hello");
    EXPECT_TRUE(manager->LoadLanguageData(kFixture, "French", "global"));
    EXPECT_EQ(TextManager::T("hello", "global"), "Bonjour");
    // Changing the language reloads the shipped table (English only) with the fallback warning.
    EXPECT_TRUE(manager->ChangeLanguage(SystemLanguage::French));
    EXPECT_EQ(manager->GetCurrentLanguage(), SystemLanguage::French);
    EXPECT_EQ(TextManager::T("levelformatting", "global"), "LEVEL {0}");
}

TEST_F(TextManagerTest, Profanity) {
    std::string pattern;
    // Blanks and capitals do not hide the word, and the second argument receives the pattern that
    // matched.
    EXPECT_TRUE(manager->isProfanity("  What the FUCK ", pattern));
    EXPECT_FALSE(pattern.empty());
    EXPECT_FALSE(manager->isProfanity("A lovely sculpture"));
    EXPECT_FALSE(manager->isProfanity(""));
    EXPECT_FALSE(manager->isProfanity("classic"));
}

TEST_F(TextManagerTest, SecondManagerStaysInactive) {
    auto* second = engine::GameObject::Create("Other")->AddComponent<TextManager>();
    EXPECT_EQ(TextManager::Instance(), manager);
    EXPECT_FALSE(second->IsInitialized());
}

TEST_F(TextManagerTest, UnsupportedDeviceLanguageUsesTheDefault) {
    // The first manager has to go before another is made, because a second one beside it would
    // stay inactive.
    engine::DestroyImmediate(manager->GetGameObject());
    EXPECT_EQ(TextManager::Instance(), nullptr);
    // Without an instance the static lookup still answers, with a fixed error text.
    EXPECT_EQ(TextManager::T("hello", "global"), "<ERROR>");
    deviceLanguage = SystemLanguage::French;
    auto* fresh = engine::GameObject::Create("TM")->AddComponent<TextManager>();
    EXPECT_EQ(fresh->GetCurrentLanguage(), SystemLanguage::English);
}

TEST_F(TextManagerTest, QuitIsRaisedOnce) {
    int calls = 0;
    auto token = TextManager::OnQuit.Add([&] { ++calls; });
    // Switching the component off and on must not count as quitting; the single call has to come
    // from the destruction below.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    engine::DestroyImmediate(manager->GetGameObject());
    EXPECT_EQ(calls, 1);
    // The event is static and the handler refers to a local counter, so it must be removed before
    // the test returns.
    TextManager::OnQuit.Remove(token);
}

// Broken entries are skipped with their errors in ContentTablesTest; the shipped list has none.
TEST(TextManagerProfanity, ShippedPatternsAllCompile) {
    engine::World world;
    // The capture has to start before the manager is added, or errors logged while it builds its
    // patterns would be missed.
    LogCapture log;
    auto* manager = engine::GameObject::Create("TM")->AddComponent<TextManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(log.Contains("Error building profanity regex"));
    EXPECT_FALSE(log.Contains("invalid (empty) profanity"));
    // Guards against an empty list, for which the two log checks above would pass without testing
    // anything.
    EXPECT_GT(manager->ProfanityCount(), 0u);
}

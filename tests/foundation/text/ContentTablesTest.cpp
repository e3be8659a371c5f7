/*
 * Tests the loading of locales and level tables twice over: first with small fixture files that
 * hold deliberate mistakes, then with the content the game ships. The fixture tests point the
 * content root at their own folder and read the outcome from the log, the TextManager or the
 * GLDManager. The later tests use the default root and check that the data agrees with itself:
 * binary with text, levels with their predecessors, and level keys with the locale. GLDManager is
 * reached through one shared instance, so tests load what they need before reading it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "foundation/core/ResourceText.h"
#include "foundation/text/GLDManager.h"
#include "foundation/text/TextManager.h"
#include "tests/foundation/LogCapture.h"

using Brae::Txt::SystemLanguage;
using Brae::Txt::TextLocale;
using Brae::Txt::TextManager;
using foundation_test::LogCapture;
using Ostrel::Core::LogLevel;

namespace {

// Runs with the fixture folder as the content root.
class FixtureContent : public ::testing::Test {
protected:
    // The root is a process-wide setting, hence the reset in the destructor. As a member, world is
    // already built when this body runs and is still alive when the destructor resets the root.
    FixtureContent() { engine::Content::SetRoot(GAME_SOURCE_DIR "/tests/foundation/text/fixtures"); }
    ~FixtureContent() override { engine::Content::SetRoot(""); }
    engine::World world;
};

}  // namespace

TEST_F(FixtureContent, BadProfanityEntriesAreSkippedAndTheGameGoesOn) {
    // The capture must exist before the manager is added, since the messages checked below are
    // logged while it loads.
    LogCapture log;
    TextManager::SystemLanguageSource = [] { return SystemLanguage::English; };
    auto* manager = engine::GameObject::Create("TM")->AddComponent<TextManager>();
    TextManager::SystemLanguageSource = nullptr;
    EXPECT_TRUE(log.Contains(
        "DESIGN> Detected invalid (empty) profanity that will always match, ignoring. Please fix lockit"));
    EXPECT_TRUE(log.Contains("DESIGN> Error building profanity regex for: (unclosed, "));
    // Two usable patterns remain once the empty entry and the one that does not compile are
    // skipped.
    EXPECT_EQ(manager->ProfanityCount(), 2u);
    std::string pattern;
    // Matching ignores case and finds the word inside a longer text. The output argument receives
    // the pattern that matched, not the word that was found.
    EXPECT_TRUE(manager->isProfanity("so W0RSE", pattern));
    EXPECT_EQ(pattern, "w[o0]rse");
    // Locale without an english column stays empty; a missing locale file too.
    EXPECT_TRUE(log.Contains("DESIGN> Default language not found"));
    // A text that cannot be found is shown as locale and key in angle brackets, so a gap is
    // visible on screen and not blank.
    EXPECT_EQ(TextManager::T("hello", "achievements"), "<achievements/hello>");
    EXPECT_EQ(TextManager::T("anything", "credits"), "<credits/anything>");
    EXPECT_EQ(TextManager::T("hello", "global"), "Hello from text");
}

TEST_F(FixtureContent, CorruptBinaryLocaleFallsBackToTheText) {
    LogCapture log;
    TextLocale locale;
    // The last argument asks for the binary form. A corrupt binary does not fail the load: it is
    // logged, the text form is read, and the result is still true.
    EXPECT_TRUE(locale.LoadLanguage("lockit/global", SystemLanguage::English, "global", true));
    EXPECT_EQ(*locale.GetText("hello"), "Hello from text");
    EXPECT_TRUE(log.Contains("DESIGN> Corrupt binary locale"));
}

TEST_F(FixtureContent, LevelTableAdjustAndInjectRules) {
    GLDManager* gld = GLDManager::Instance();
    gld->LoadLevelConfig("json/LevelConfigGP_Base.json", true);
    ASSERT_EQ(gld->AllLevelConfig().size(), 6u);
    EXPECT_EQ(gld->IgnoredAdjustLevelName, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(gld->InjectUnlockLevelName, "third");
    EXPECT_TRUE(gld->IsIgnoreAdjustLevel("second"));
    // Level names are compared with their case, so "Second" is not the ignored "second".
    EXPECT_FALSE(gld->IsIgnoreAdjustLevel("Second"));
    EXPECT_FALSE(gld->IsIgnoreAdjustLevel("fourth"));
    EXPECT_EQ(gld->AllLevelConfig()[4].lockConfig(), LockType::Coin);

    // Loading again replaces the rules rather than doubling them.
    gld->LoadLevelConfig("json/LevelConfigGP_Base.json", true);
    EXPECT_EQ(gld->IgnoredAdjustLevelName.size(), 3u);

    // This table yields no rules, so anything left over from the previous load would show here.
    gld->LoadLevelConfig("json/AdjustFirst.json", true);
    EXPECT_TRUE(gld->IgnoredAdjustLevelName.empty());
    EXPECT_EQ(gld->InjectUnlockLevelName, "");

    // With the list map off the rules stay empty.
    gld->LoadLevelConfig("json/LevelConfigGP_Base.json", false);
    EXPECT_TRUE(gld->IgnoredAdjustLevelName.empty());
    EXPECT_EQ(gld->InjectUnlockLevelName, "");
}

TEST_F(FixtureContent, BadLevelTablesAreReported) {
    LogCapture log;
    GLDManager* gld = GLDManager::Instance();
    gld->LoadLevelConfig("", true);
    EXPECT_TRUE(log.Contains("GLD Path is null"));
    // A failed load leaves an empty table, not the rows of an earlier load on the shared instance.
    EXPECT_TRUE(gld->AllLevelConfig().empty());
    gld->LoadLevelConfig("json/Broken.json", true);
    EXPECT_TRUE(gld->AllLevelConfig().empty());
    EXPECT_TRUE(log.Contains("DESIGN> Table json/Broken.json is not a JSON array of rows"));
    gld->LoadLevelConfig("json/Nowhere.json", true);
    // The message names the resource without its .json extension, unlike the one for a malformed
    // table.
    EXPECT_TRUE(log.Contains("DESIGN> Table resource not found: json/Nowhere"));
}

TEST_F(FixtureContent, LanguageTableLaterRowsWin) {
    GLDManager* gld = GLDManager::Instance();
    gld->LoadLanguage();
    EXPECT_EQ(gld->GetLanguage("x"), "second");
    EXPECT_EQ(gld->GetMethodDes("x"), "two");
    // An unknown key is handed back as it is, by both lookups.
    EXPECT_EQ(gld->GetLanguage("nokey"), "nokey");
    EXPECT_EQ(gld->GetMethodDes("nokey"), "nokey");
    // A known key with no description gives an empty string, which keeps it apart from an unknown
    // key.
    EXPECT_EQ(gld->GetMethodDes("y"), "");
}

TEST_F(FixtureContent, RetainUsesTheInstalledPathAndSwitch) {
    // Retain takes no arguments: the table path and the list switch come from these two static
    // hooks, which are cleared again below for the sake of later tests.
    GLDManager::GldPathSource = [] { return std::string("json/LevelConfigGP_Base.json"); };
    GLDManager::NewLevelIsListSource = [] { return true; };
    GLDManager* gld = GLDManager::Instance();
    gld->Retain();
    GLDManager::GldPathSource = nullptr;
    GLDManager::NewLevelIsListSource = nullptr;
    EXPECT_EQ(gld->AllLevelConfig().size(), 6u);
    EXPECT_EQ(gld->InjectUnlockLevelName, "third");
    // Retain is expected to leave the language table loaded as well as the level table.
    EXPECT_EQ(gld->GetLanguage("y"), "Y");
}

// --- the shipped content pack ---

TEST(ShippedContent, BinaryLocaleMatchesTheTextLocale) {
    engine::World world;
    TextLocale text, binary;
    ASSERT_TRUE(text.LoadLanguage("lockit/global", SystemLanguage::English, "global", false));
    ASSERT_TRUE(binary.LoadLanguage("lockit/global", SystemLanguage::English, "global", true));
    auto bytes = Ostrel::Core::LoadResourceText("lockit/global_english_bin");
    ASSERT_TRUE(bytes.has_value());
    const auto rebuilt = text.Binarize();
    // Compared byte for byte: after a change to the text locale the shipped binary has to be
    // rebuilt, or this fails even where the texts read alike.
    EXPECT_EQ(std::string(rebuilt.begin(), rebuilt.end()), *bytes);
    EXPECT_EQ(binary.GetAllTexts(), text.GetAllTexts());
}

TEST(ShippedContent, LevelTablesAreWellFormed) {
    engine::World world;
    LogCapture log;
    // Five groups on two platforms make ten tables, and each has to pass every check.
    for (const char* group : {"Base", "B", "C", "D", "E"}) {
        for (const char* platform : {"GP", "IOS"}) {
            const std::string path = std::string("json/LevelConfig") + platform + "_" + group + ".json";
            LevelConfig table(path);
            auto& rows = table.datas();
            ASSERT_GE(rows.size(), 20u) << path;
            EXPECT_EQ(rows[0].playingMethod, "molding") << path;
            std::vector<int> ids;
            for (auto& row : rows) {
                EXPECT_NE(row.id, 0) << path;
                EXPECT_NE(row.lockConfig(), LockType::None) << path << " " << row.name;
                EXPECT_FALSE(row.scene.empty()) << path;
                // Zero means no predecessor. Otherwise the id must belong to an earlier row; the
                // row's own id is added only afterwards, so a level that names itself or a later
                // one fails.
                if (row.precedingLevel != 0) {
                    EXPECT_NE(std::find(ids.begin(), ids.end(), row.precedingLevel), ids.end()) << path;
                }
                ids.push_back(row.id);
            }
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    GLDManager* gld = GLDManager::Instance();
    gld->LoadLanguage();
    for (const char* key : {"molding", "painting", "adjust", "inject"})
        EXPECT_NE(gld->GetLanguage(key), key);
}

// A level whose texts are missing shows the raw key in its speech bubble and to-do board.
TEST(ShippedContent, EveryLevelTextIsInTheLocale) {
    engine::World world;
    TextLocale text;
    // Reads the text form of the locale; the binary form is tied to it by
    // BinaryLocaleMatchesTheTextLocale.
    ASSERT_TRUE(text.LoadLanguage("lockit/global", SystemLanguage::English, "global", false));
    const std::filesystem::path bundles = engine::Content::Root() / "streaming/AssetBundles/android";
    int levels = 0;
    for (const auto& dir : std::filesystem::directory_iterator(bundles)) {
        const std::string name = dir.path().filename().string();
        const std::filesystem::path file = dir.path() / (name + ".json");
        // Finding the prefix at position 0 means the name starts with level_. A folder without a
        // JSON file of its own name is passed over.
        if (name.rfind("level_", 0) != 0 || !std::filesystem::exists(file)) continue;
        std::ifstream in(file);
        // With exceptions turned off, a malformed file comes back as a discarded value, so the
        // failure can name the file.
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        if (doc.value("type", "") != "Game.Level") continue;
        ++levels;
        const auto& fields = doc["fields"];
        std::vector<std::string> keys;
        for (const char* k : {"request", "todo"})
            if (fields.contains(k)) keys.push_back(fields[k].get<std::string>());
        // A level without parts gets an empty array, so the loop simply does not run.
        for (const auto& part : fields.value("parts", nlohmann::json::array()))
            if (part.contains("placeTitle")) keys.push_back(part["placeTitle"].get<std::string>());
        for (const std::string& key : keys) {
            if (!key.empty()) {
                EXPECT_TRUE(text.HasText(key)) << name << ": " << key;
            }
        }
    }
    // Without this the test would pass on an empty or renamed folder, having checked nothing.
    EXPECT_GT(levels, 0) << "no level bundles under " << bundles;
}

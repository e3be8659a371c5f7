// Every shipped level's customer texts are in the text table: a missing key shows its raw "<global/...>"
// name in the customer's bubble and on the to-do board.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/StringCase.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(GAME_SOURCE_DIR) / "content";

// Maps no values, just the keys: the text before the first semicolon of a line, lowercased, so
// lookups must lowercase too. A line without a semicolon is skipped. A file that does not open
// gives an empty set.
std::set<std::string> TextKeys() {
    std::set<std::string> keys;
    std::ifstream in(kContent / "resources" / "lockit" / "global.txt");
    std::string line;
    while (std::getline(in, line))
        if (const auto semi = line.find(';'); semi != std::string::npos)
            keys.insert(engine::ToLowerAscii(line.substr(0, semi)));
    return keys;
}

TEST(LevelTexts, EveryLevelsRequestToDoAndTitlesAreInTheTextTable) {
    const std::set<std::string> keys = TextKeys();
    ASSERT_FALSE(keys.empty()) << "no text table";
    int levels = 0;
    for (const auto& dir : fs::directory_iterator(kContent / "streaming" / "AssetBundles" / "android")) {
        const std::string name = dir.path().filename().string();
        const fs::path file = dir.path() / (name + ".json");
        if (name.rfind("level_", 0) != 0 || !fs::exists(file)) continue;
        std::ifstream in(file);
        // Exceptions are off here, so broken JSON comes back as a discarded value and the assert
        // below can name the file.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        const nlohmann::json& fields = doc.value("fields", nlohmann::json::object());
        if (!fields.contains("request")) continue;  // an override bundle, not a level
        ++levels;
        std::vector<std::string> wanted = {fields.value("request", ""), fields.value("todo", "")};
        for (const auto& part : fields.value("parts", nlohmann::json::array()))
            if (part.contains("placeTitle")) wanted.push_back(part.value("placeTitle", ""));
        for (const std::string& key : wanted) {
            if (!key.empty()) {
                EXPECT_TRUE(keys.count(engine::ToLowerAscii(key))) << name << ": " << key;
            }
        }
    }
    // Keeps the test from passing on nothing, as when the bundle folders move or lose their
    // "level_" prefix.
    EXPECT_GE(levels, 20);
}

}  // namespace

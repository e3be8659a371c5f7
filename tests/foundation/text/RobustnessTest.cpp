#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "foundation/text/CSVReader.h"
#include "foundation/text/ConfigRows.h"
#include "foundation/text/Language_Data.h"
#include "foundation/text/LevelConfig.h"
#include "foundation/text/TextLocale.h"

// Arbitrary bytes never crash or hang the table readers, and what they give back stays well formed.
TEST(ParserRobustness, RandomBytes) {
    engine::Log::Capture quiet;
    std::mt19937 rng(1234);
    const std::string alphabet = "ab;\"\r\n\\_v1<>{}[]:,0 \xff";
    int refusedBinaries = 0;
    for (int round = 0; round < 300; ++round) {
        const size_t length = rng() % 200;
        std::string text;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(alphabet[rng() % alphabet.size()]);
            bytes.push_back(static_cast<uint8_t>(rng()));
        }
        const auto grid = Brae::Bits::CSVReader::SplitCsvGrid(text, round % 2 == 0);
        // One line per line feed, plus the last one, plus the spare null line.
        const auto lineFeeds = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        ASSERT_EQ(grid.Lines(), lineFeeds + 2) << "round " << round;
        ASSERT_GE(grid.Columns(), 1);
        for (int x = 0; x < grid.Columns(); ++x)
            ASSERT_FALSE(grid.At(x, grid.Lines() - 1).has_value());

        Brae::Txt::TextLocale locale;
        locale.LoadLanguageData("key;english\n" + text, "english", true);
        const size_t errorsBefore = quiet.Count(engine::Log::Level::Error);
        // An empty table is simply not there; anything else refused says why.
        if (!locale.LoadLanguageDataBin({bytes.data(), bytes.size()}, "english") && !bytes.empty()) {
            ++refusedBinaries;
            ASSERT_GT(quiet.Count(engine::Log::Level::Error), errorsBefore)
                << "refused silently, round " << round;
        }
        // Whatever came before, a good table still loads into the same locale.
        ASSERT_TRUE(locale.LoadLanguageData("key;english\nhello;Hello\n", "english", true));
        ASSERT_EQ(locale.GetText("hello").value_or(""), "Hello");

        ParseConfigRows<LevelConfigData>(text, "random");
        ParseConfigRows<Language_Data>("[" + text + "]", "random");
    }
    // Random bytes are almost never a valid binary table.
    EXPECT_GT(refusedBinaries, 200);
}

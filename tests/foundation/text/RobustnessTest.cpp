#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "foundation/text/CSVReader.h"
#include "foundation/text/LevelConfig.h"
#include "foundation/text/TextLocale.h"

// Arbitrary bytes never crash or hang the table readers.
TEST(ParserRobustness, RandomBytes) {
    engine::Log::Capture quiet;
    std::mt19937 rng(1234);
    const std::string alphabet = "ab;\"\r\n\\_v1<>{}[]:,0 \xff";
    for (int round = 0; round < 300; ++round) {
        const size_t length = rng() % 200;
        std::string text;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(alphabet[rng() % alphabet.size()]);
            bytes.push_back(static_cast<uint8_t>(rng()));
        }
        Brae::Bits::CSVReader::SplitCsvGrid(text, round % 2 == 0);
        Brae::Txt::TextLocale locale;
        locale.LoadLanguageData("key;english\n" + text, "english", true);
        locale.LoadLanguageDataBin({bytes.data(), bytes.size()}, "english");
        ParseConfigRows<LevelConfigData>(text, "random");
        ParseConfigRows<Language_Data>("[" + text + "]", "random");
    }
    SUCCEED();
}

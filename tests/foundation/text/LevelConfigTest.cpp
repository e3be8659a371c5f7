/*
 * Checks that JSON tables turn into typed config rows, and that a row then derives its lock type
 * from text. ParseConfigRows is run on good and damaged input, with the captured log showing what
 * was reported. The lock tests skip parsing and set the text on a row directly, because what
 * matters there is which results a row remembers.
 */
#include <gtest/gtest.h>

#include "foundation/text/ConfigRows.h"
#include "foundation/text/Language_Data.h"
#include "foundation/text/LevelConfig.h"
#include "foundation/text/LockType.h"
#include "tests/foundation/LogCapture.h"

using foundation_test::LogCapture;
using Ostrel::Core::LogLevel;

TEST(LevelConfigRows, ReadsFieldsByNameWithDefaults) {
    const auto rows = ParseConfigRows<LevelConfigData>(
        R"([{"id":1,"name":"molding_01","vip":false,"isSticker":true,"scene":"steps_molding","lockType":"coin",
             "unlockValue":250,"precedingLevel":0,"clound":2,"playingMethod":"adjust","silhouette":true},
            {"id":2,"name":"x"}])",
        "test");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].name, "molding_01");
    EXPECT_TRUE(rows[0].isSticker);
    EXPECT_EQ(rows[0].scene, "steps_molding");
    EXPECT_EQ(rows[0].unlockValue, 250);
    EXPECT_EQ(rows[0].clound, 2);
    EXPECT_EQ(rows[0].playingMethod, "adjust");
    EXPECT_TRUE(rows[0].silhouette);
    // The second row names just id and name, so its other fields keep their defaults.
    EXPECT_EQ(rows[1].lockType, "");
    EXPECT_FALSE(rows[1].vip);
}

TEST(LevelConfigRows, MalformedTablesAreReportedNotFatal) {
    struct Case {
        const char* what;
        const char* json;
        size_t rows;
        int errors;
    };
    // Damage costs as little as possible: an unusable document gives no rows, a non-object element
    // is dropped, and a field that does not fit leaves its row in place. So [1, {"id":2}] gives
    // one row and one error.
    const Case cases[] = {
        {"not json", "[{\"id\":1,", 0, 1},
        {"not an array", "{\"id\":1}", 0, 1},
        {"row not an object", "[1, {\"id\":2}]", 1, 1},
        {"wrong field type", "[{\"id\":\"seven\",\"name\":\"a\"}]", 1, 1},
        {"out of range int", "[{\"id\":99999999999}]", 1, 1},
        {"empty", "", 0, 1},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the error count from adding up across cases.
        LogCapture log;
        const auto rows = ParseConfigRows<LevelConfigData>(c.json, "t");
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.what;
    }
}

TEST(LevelConfigRows, LockConfig) {
    struct Case {
        const char* text;
        LockType type;
    };
    const Case cases[] = {{" Coin ", LockType::Coin},
                          {"RV", LockType::Rv},
                          {"", LockType::Unlocked},
                          {"   ", LockType::Unlocked},
                          {"coin", LockType::Coin}};
    for (const auto& c : cases) {
        // The row must be new each time: a reused one would keep answering with the lock type of
        // the first case.
        LevelConfigData row;
        row.lockType = c.text;
        EXPECT_EQ(row.lockConfig(), c.type) << c.text;
        row.lockType = "gems";  // remembered: later edits do not change it
        EXPECT_EQ(row.lockConfig(), c.type) << c.text;
    }
}

TEST(LevelConfigRows, UnknownLockTypeLogsOnEveryRead) {
    LogCapture log;
    LevelConfigData row;
    row.lockType = "gems";
    EXPECT_EQ(row.lockConfig(), LockType::None);
    // Unlike a recognised type, None is not remembered, so this second read examines the text
    // again and logs a second line.
    EXPECT_EQ(row.lockConfig(), LockType::None);
    EXPECT_EQ(log.CountContaining("!!!!! Unknown lock type: gems"), 2);
    EXPECT_EQ(LockTypeName(LockType::Rv), "Rv");
}

TEST(LanguageRows, Read) {
    const auto rows =
        ParseConfigRows<Language_Data>(R"([{"key":"x","english":"X","des":"d"},{"key":"y"}])", "t");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].english, "X");
    EXPECT_EQ(rows[0].des, "d");
    EXPECT_EQ(rows[1].english, "");
}
